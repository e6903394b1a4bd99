#!/usr/bin/env bash
# Remakes the sample's slide pictures, sounds and video, and the reader's interface sounds and
# music, from nothing but drawing commands, tone synthesis and a speech synthesiser, so that
# every file of sample/data/media and the sounds of sample/res are our own. The results are
# committed; run this only to change them. Needs: imagemagick, ffmpeg, sox, espeak-ng.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
media="$root/sample/data/media"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
convert=/usr/bin/convert
font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
RANDOM=1908  # the same flowers, trees and chirps every time

res="$root/sample/res"
mkdir -p "$media/foto" "$media/sound" "$media/video" "$res"

# --- Slide pictures, 720 by 540: they fit between the slide show's strip and its buttons.

dots=()
flowers() {  # count, colour, area top, area bottom; adds to dots (no subshell: RANDOM stays)
  local i
  for ((i = 0; i < $1; i++)); do
    local x=$((RANDOM % 720)) y=$(($3 + RANDOM % ($4 - $3))) r=$((2 + RANDOM % 4))
    dots+=(-fill "$2" -draw "circle $x,$y $((x + r)),$y")
  done
}

flowers 160 '#fffdf0' 330 540
flowers 90 '#f6d12a' 330 540
"$convert" -size 720x540 gradient:'#6fb3e8-#f3efd8' \
  -fill '#fbe27a' -draw 'circle 590,110 590,168' \
  -fill '#f8f3e3' -draw 'ellipse 160,90 80,22 0,360' -draw 'ellipse 230,105 70,18 0,360' \
  -fill '#7fb24a' -draw 'ellipse 180,560 520,250 0,360' \
  -fill '#5f9a35' -draw 'ellipse 640,600 460,260 0,360' \
  "${dots[@]}" -quality 82 "$media/foto/field.jpg"

trees=()
for ((i = 0; i < 26; i++)); do
  x=$((RANDOM % 760 - 20)) h=$((150 + RANDOM % 170)) w=$((40 + RANDOM % 30))
  base=$((400 + RANDOM % 110)) shade=$((40 + RANDOM % 50))
  trees+=(-fill '#5a3b22' -draw "rectangle $((x - 5)),$((base - 20)) $((x + 5)),$((base + 12))")
  trees+=(-fill "rgb(20,$((shade + 50)),$((shade / 2 + 20)))"
    -draw "polygon $x,$((base - h)) $((x - w)),$((base - 10)) $((x + w)),$((base - 10))")
done
"$convert" -size 720x540 gradient:'#8ec5ea-#e9f1e4' \
  -fill '#6e9a4c' -draw 'rectangle 0,380 720,540' \
  "${trees[@]}" -quality 82 "$media/foto/forest.jpg"

"$convert" -size 720x540 gradient:'#9cc9ef-#f6f1dc' \
  -fill '#86a95a' -draw 'polygon 0,250 200,225 420,240 720,215 720,300 0,320' \
  -fill '#4f86bd' -draw 'polygon 0,320 720,300 720,430 0,470' \
  -stroke '#cfe4f5' -strokewidth 2 \
  -draw 'line 80,360 170,356' -draw 'line 300,385 420,380' -draw 'line 520,340 640,336' \
  -draw 'line 150,430 250,425' -draw 'line 560,405 680,400' -stroke none \
  -fill '#9c8a52' -draw 'polygon 0,470 720,430 720,540 0,540' \
  -stroke '#556b2f' -strokewidth 3 \
  -draw 'line 60,540 52,440' -draw 'line 75,540 82,450' -draw 'line 90,540 96,430' \
  -draw 'line 640,540 632,445' -draw 'line 660,540 668,425' -stroke none \
  -quality 82 "$media/foto/river.jpg"

# The herbal's own plant pictures, three times their size, for a show of its herbs.
herbs="$root/sample/data/data/+Травник/pics"
for name in romashka.bmp zveroboy.jpg kalendula.bmp myata.jpg lipa.jpg; do
  "$convert" "$herbs/$name" -filter Lanczos -resize 480x360! -quality 85 \
    "$media/foto/${name%.*}.jpg"
done

# --- Sounds: a voice reading from the herbal, and birds over the meadow.

espeak-ng -v ru -s 140 -w "$work/voice.wav" \
  "$(printf '%s' 'Травник. Ромашка аптечная цветёт с мая по август.')"
sox -R -D "$work/voice.wav" -r 16000 -c 1 -b 16 "$media/sound/golos.wav" \
  pad 0.2 0.3 norm -3 fade 0.02 0 0.1

chirps=()
for ((i = 0; i < 9; i++)); do
  lo=$((2200 + RANDOM % 900)) hi=$((3600 + RANDOM % 1400)) len="0.0$((6 + RANDOM % 4))"
  sox -R -D -n -r 16000 -c 1 -b 16 "$work/c$i.wav" synth "$len" sine "$lo-$hi" fade 0.005 "$len" 0.02
  sox -R -D -n -r 16000 -c 1 -b 16 "$work/p$i.wav" trim 0 "0.$((1 + RANDOM % 3))"
  chirps+=("$work/c$i.wav" "$work/c$i.wav" "$work/p$i.wav")
done
sox -R -D "${chirps[@]}" "$work/birds.wav"
sox -R -D -n -r 16000 -c 1 -b 16 "$work/wind.wav" synth 3.5 pinknoise vol 0.04
sox -R -D -m "$work/birds.wav" "$work/wind.wav" -b 16 "$media/sound/ptitsy.wav" \
  trim 0 3.5 norm -4 fade 0.1 3.5 0.4

# --- Video, 352 by 288 (the size of the media window's display), 10 pictures a second for
# four seconds: the sun rises over the meadow.

frames=40
for ((f = 0; f < frames; f++)); do
  sun_y=$((300 - f * 6))
  top=$(printf '#%02x%02x%02x' $((40 + f * 2)) $((50 + f * 3)) $((90 + f * 3)))
  bottom=$(printf '#%02x%02x%02x' $((230 - f / 4)) $((130 + f * 2)) $((80 + f * 3)))
  "$convert" -size 352x288 gradient:"$top-$bottom" \
    -fill '#ffd65a' -draw "circle 250,$sun_y 250,$((sun_y + 30))" \
    -fill "rgb($((60 + f)),$((100 + f * 2)),40)" -draw 'ellipse 100,300 260,110 0,360' \
    -fill "rgb($((40 + f)),$((80 + f * 2)),30)" -draw 'ellipse 320,320 220,110 0,360' \
    -font "$font" -pointsize 18 -fill '#fff6d8' \
    -annotate +12+28 "$(printf '%s' 'Восход над лугом')" \
    "$work/f$(printf '%03d' "$f").png"
done
ffmpeg -loglevel error -y -framerate 10 -i "$work/f%03d.png" -c:v mjpeg -q:v 7 \
  -pix_fmt yuvj420p "$media/video/voshod.avi"

# --- Interface sounds: a soft tick as the mouse comes onto a button, a two-note chime for a
# press; and eight seconds of music that loops: a slow plucked arpeggio in A minor over a quiet
# drone.

sox -R -D -n -r 16000 -c 1 -b 16 "$res/click.wav" synth 0.03 sine 1800 fade q 0.002 0.03 0.025 \
  vol 0.25
sox -R -D -n -r 16000 -c 1 -b 16 "$work/hi.wav" synth 0.05 sine 1320 fade q 0.003 0.05 0.02
sox -R -D -n -r 16000 -c 1 -b 16 "$work/lo.wav" synth 0.09 sine 990 fade q 0.003 0.09 0.07
sox -R -D "$work/hi.wav" "$work/lo.wav" "$res/utopiacl.wav" vol 0.35

notes=(A3 C4 E4 A4 E4 C4 F3 A3 C4 F4 C4 A3 G3 B3 D4 E4)
plucks=()
for ((i = 0; i < ${#notes[@]}; i++)); do
  sox -R -D -n -r 16000 -c 1 -b 16 "$work/n$i.wav" synth 0.5 pluck "${notes[i]}" fade q 0 0.5 0.2
  plucks+=("$work/n$i.wav")
done
sox -R -D "${plucks[@]}" "$work/arpeggio.wav"
sox -R -D -n -r 16000 -c 1 -b 16 "$work/drone.wav" synth 8 sine A2 sine E3 remix 1,2 vol 0.06
sox -R -D -m "$work/arpeggio.wav" "$work/drone.wav" -b 16 "$res/Moody.wav" norm -6 \
  fade q 0.05 8 0.05

# --- The bee of the herbal's tree page: an animated GIF of eight frames, 96 by 64, that
# flies round a rose-hip flower (0.2 s a frame, for ever).

herbal="$root/sample/data/data/+Травник/pics"
bee_frames=()
for ((i = 0; i < 8; i++)); do
  angle=$(echo "$i * 45" | bc)
  bx=$(printf '%.0f' "$(echo "48 + 30 * c($angle * 3.14159 / 180)" | bc -l)")
  by=$(printf '%.0f' "$(echo "30 + 14 * s($angle * 3.14159 / 180)" | bc -l)")
  wing=$((i % 2 == 0 ? 7 : 3))
  "$convert" -size 96x64 xc:'#eef6e4' \
    -fill '#e87a9a' -draw 'circle 48,36 48,26' -fill '#f4c542' -draw 'circle 48,36 48,32' \
    -fill '#3f8f3a' -draw 'rectangle 47,46 49,63' \
    -fill '#dfeaff' -stroke '#8aa0c0' -draw "ellipse $((bx - 2)),$((by - 5)) 5,$wing 0,360" \
    -draw "ellipse $((bx + 3)),$((by - 5)) 5,$wing 0,360" -stroke none \
    -fill '#f2b705' -draw "ellipse $bx,$by 8,5 0,360" \
    -fill '#222222' -draw "rectangle $((bx - 2)),$((by - 5)) $((bx - 1)),$((by + 5))" \
    -draw "rectangle $((bx + 2)),$((by - 5)) $((bx + 3)),$((by + 5))" \
    -draw "circle $((bx + 8)),$by $((bx + 10)),$by" \
    "$work/bee$i.gif"
  bee_frames+=("$work/bee$i.gif")
done
"$convert" -delay 20 -loop 0 "${bee_frames[@]}" -layers Optimize "$herbal/pchela.gif"

ls -l "$media"/foto/*.jpg "$media"/sound/*.wav "$media"/video/*.avi "$res"/*.wav
