#include "html/style/named_colors.h"

// "transparent", the sixteen HTML colours, then the further X11 names
// alphabetically; values in Windows order (blue, green, red from the top).
const std::array<std::string_view, NamedColorCount> NamedColorTexts = {
    "transparent",
    "black",
    "maroon",
    "green",
    "olive",
    "navy",
    "purple",
    "teal",
    "gray",
    "silver",
    "red",
    "lime",
    "yellow",
    "blue",
    "fuchsia",
    "aqua",
    "white",
    "aliceblue",
    "antiquewhite",
    "aquamarine",
    "azure",
    "beige",
    "bisque",
    "blanchedalmond",
    "blueviolet",
    "brown",
    "burlywood",
    "cadetblue",
    "chartreuse",
    "chocolate",
    "coral",
    "cornflowerblue",
    "cornsilk",
    "crimson",
    "cyan",
    "darkblue",
    "darkcyan",
    "darkgoldenrod",
    "darkgray",
    "darkgreen",
    "darkkhaki",
    "darkmagenta",
    "darkolivegreen",
    "darkorange",
    "darkorchid",
    "darkred",
    "darksalmon",
    "darkseagreen",
    "darkslateblue",
    "darkslategray",
    "darkturquoise",
    "darkviolet",
    "deeppink",
    "deepskyblue",
    "dimgray",
    "dodgerblue",
    "firebrick",
    "floralwhite",
    "forestgreen",
    "gainsboro",
    "ghostwhite",
    "gold",
    "goldenrod",
    "greenyellow",
    "honeydew",
    "hotpink",
    "indianred",
    "indigo",
    "ivory",
    "khaki",
    "lavender",
    "lavenderblush",
    "lawngreen",
    "lemonchiffon",
    "lightblue",
    "lightcoral",
    "lightcyan",
    "lightgoldenrodyellow",
    "lightgreen",
    "lightgrey",
    "lightpink",
    "lightsalmon",
    "lightseagreen",
    "lightskyblue",
    "lightslategray",
    "lightsteelblue",
    "lightyellow",
    "limegreen",
    "linen",
    "magenta",
    "mediumaquamarine",
    "mediumblue",
    "mediumorchid",
    "mediumpurple",
    "mediumseagreen",
    "mediumslateblue",
    "mediumspringgreen",
    "mediumturquoise",
    "mediumvioletred",
    "midnightblue",
    "mintcream",
    "mistyrose",
    "moccasin",
    "navajowhite",
    "oldlace",
    "olivedrab",
    "orange",
    "orangered",
    "orchid",
    "palegoldenrod",
    "palegreen",
    "paleturquoise",
    "palevioletred",
    "papayawhip",
    "peachpuff",
    "peru",
    "pink",
    "plum",
    "powderblue",
    "rosybrown",
    "royalblue",
    "saddlebrown",
    "salmon",
    "sandybrown",
    "seagreen",
    "seashell",
    "sienna",
    "skyblue",
    "slateblue",
    "slategray",
    "snow",
    "springgreen",
    "steelblue",
    "tan",
    "thistle",
    "tomato",
    "turquoise",
    "violet",
    "wheat",
    "whitesmoke",
    "yellowgreen",
};

const std::array<TColor, NamedColorCount> NamedColorValues = {
    clNone,    // transparent
    0x000000,  // black
    0x000080,  // maroon
    0x008000,  // green
    0x008080,  // olive
    0x800000,  // navy
    0x800080,  // purple
    0x808000,  // teal
    0x808080,  // gray
    0xC0C0C0,  // silver
    0x0000FF,  // red
    0x00FF00,  // lime
    0x00FFFF,  // yellow
    0xFF0000,  // blue
    0xFF00FF,  // fuchsia
    0xFFFF00,  // aqua
    0xFFFFFF,  // white
    0xFFF8F0,  // aliceblue
    0xD7EBFA,  // antiquewhite
    0xD4FF7F,  // aquamarine
    0xFFFFF0,  // azure
    0xDCF5F5,  // beige
    0xC4E4FF,  // bisque
    0xCDEBFF,  // blanchedalmond
    0xE22B8A,  // blueviolet
    0x2A2AA5,  // brown
    0x87B8DE,  // burlywood
    0xA09E5F,  // cadetblue
    0x00FF7F,  // chartreuse
    0x1E69D2,  // chocolate
    0x507FFF,  // coral
    0xED9564,  // cornflowerblue
    0xDCF8FF,  // cornsilk
    0x3C14DC,  // crimson
    0xFFFF00,  // cyan
    0x8B0000,  // darkblue
    0x8B8B00,  // darkcyan
    0x0B86B8,  // darkgoldenrod
    0xA9A9A9,  // darkgray
    0x006400,  // darkgreen
    0x6BB7BD,  // darkkhaki
    0x8B008B,  // darkmagenta
    0x2F6B55,  // darkolivegreen
    0x008CFF,  // darkorange
    0xCC3299,  // darkorchid
    0x00008B,  // darkred
    0x7A96E9,  // darksalmon
    0x8FBC8F,  // darkseagreen
    0x8B3D48,  // darkslateblue
    0x4F4F2F,  // darkslategray
    0xD1CE00,  // darkturquoise
    0xD30094,  // darkviolet
    0x9314FF,  // deeppink
    0xFFBF00,  // deepskyblue
    0x696969,  // dimgray
    0xFF901E,  // dodgerblue
    0x2222B2,  // firebrick
    0xF0FAFF,  // floralwhite
    0x228B22,  // forestgreen
    0xDCDCDC,  // gainsboro
    0xFFF8F8,  // ghostwhite
    0x00D7FF,  // gold
    0x20A5DA,  // goldenrod
    0x2FFFAD,  // greenyellow
    0xF0FFF0,  // honeydew
    0xB469FF,  // hotpink
    0x5C5CCD,  // indianred
    0x82004B,  // indigo
    0xF0FFFF,  // ivory
    0x8CE6F0,  // khaki
    0xFAE6E6,  // lavender
    0xF5F0FF,  // lavenderblush
    0x00FC7C,  // lawngreen
    0xCDFAFF,  // lemonchiffon
    0xE6D8AD,  // lightblue
    0x8080F0,  // lightcoral
    0xFFFFE0,  // lightcyan
    0xD2FAFA,  // lightgoldenrodyellow
    0x90EE90,  // lightgreen
    0xD3D3D3,  // lightgrey
    0xC1B6FF,  // lightpink
    0x7AA0FF,  // lightsalmon
    0xAAB220,  // lightseagreen
    0xFACE87,  // lightskyblue
    0x998877,  // lightslategray
    0xDEC4B0,  // lightsteelblue
    0xE0FFFF,  // lightyellow
    0x32CD32,  // limegreen
    0xE6F0FA,  // linen
    0xFF00FF,  // magenta
    0xAACD66,  // mediumaquamarine
    0xCD0000,  // mediumblue
    0xD355BA,  // mediumorchid
    0xDB7093,  // mediumpurple
    0x71B33C,  // mediumseagreen
    0xEE687B,  // mediumslateblue
    0x9AFA00,  // mediumspringgreen
    0xCCD148,  // mediumturquoise
    0x8515C7,  // mediumvioletred
    0x701919,  // midnightblue
    0xFAFFF5,  // mintcream
    0xE1E4FF,  // mistyrose
    0xB5E4FF,  // moccasin
    0xADDEFF,  // navajowhite
    0xE6F5FD,  // oldlace
    0x238E6B,  // olivedrab
    0x00A5FF,  // orange
    0x0045FF,  // orangered
    0xD670DA,  // orchid
    0xAAE8EE,  // palegoldenrod
    0x98FB98,  // palegreen
    0xEEEEAF,  // paleturquoise
    0x9370DB,  // palevioletred
    0xD5EFFF,  // papayawhip
    0xB9DAFF,  // peachpuff
    0x3F85CD,  // peru
    0xCBC0FF,  // pink
    0xDDA0DD,  // plum
    0xE6E0B0,  // powderblue
    0x8F8FBC,  // rosybrown
    0xE16941,  // royalblue
    0x13458B,  // saddlebrown
    0x7280FA,  // salmon
    0x60A4F4,  // sandybrown
    0x578B2E,  // seagreen
    0xEEF5FF,  // seashell
    0x2D52A0,  // sienna
    0xEBCE87,  // skyblue
    0xCD5A6A,  // slateblue
    0x908070,  // slategray
    0xFAFAFF,  // snow
    0x7FFF00,  // springgreen
    0xB48246,  // steelblue
    0x8CB4D2,  // tan
    0xD8BFD8,  // thistle
    0x4763FF,  // tomato
    0xD0E040,  // turquoise
    0xEE82EE,  // violet
    0xB3DEF5,  // wheat
    0xF5F5F5,  // whitesmoke
    0x32CD9A,  // yellowgreen
};
