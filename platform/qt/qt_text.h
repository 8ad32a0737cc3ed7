#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace stampix {

// Our texts are UTF-16 like QString: the conversion is a copy.
inline QString ToQString(std::u16string_view text) {
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

inline std::u16string ToU16(const QString& text) {
  return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()),
                        static_cast<std::size_t>(text.size()));
}

}  // namespace stampix
