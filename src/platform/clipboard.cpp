/*
 * Converts between the Unicode text that Qt's clipboard holds and 8-bit strings of a given code
 * page; when Qt returns no clipboard, setting does nothing and reading gives an empty string.
 */
#include "platform/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QString>

namespace platform {

void SetClipboardText(const std::string& Text, int CodePage) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr) return;
  const std::u16string text = DecodeBytes(Text, CodePage);
  clipboard->setText(QString::fromUtf16(text.data(), qsizetype(text.size())));
}

std::string ClipboardText(int CodePage) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr) return std::string();
  return Utf8ToBytes(clipboard->text().toStdString(), CodePage);
}

}  // namespace platform
