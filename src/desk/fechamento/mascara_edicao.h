#pragma once

#include <QString>

namespace desk {

// The national mask of a vehicle plate in the manifest editor: three letters, a digit,
// a letter or digit, two digits (old and Mercosul plates), upper case.
inline constexpr char kMascaraPlaca[] = ">AAA9N99;_";

// A host's edit mask ("mask;save literals;blank", e.g. ">LLLL 000000-0;1;_") as a Qt
// input mask ("mask;blank"): L/l letter, A/a letter or digit, C/c any character,
// 0/9 digit (required/optional), # digit or sign, > and < case, <> no case change, a
// backslash quotes the next character; other characters are literals (quoted where Qt would
// read them as mask characters). The leading "!" (blank trimming) has no Qt meaning
// and is dropped. An empty mask gives an empty one (free text).
QString mascaraEdicaoQt(const QString& mascaraHost);

}  // namespace desk
