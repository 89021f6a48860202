#pragma once
// A file name is bytes; the toolkits' text is UTF-16, and a name need not be valid UTF-8. Each
// byte that is not part of a valid UTF-8 sequence is carried through the text as a lone low
// surrogate U+DC80 ... U+DCFF, which no valid text holds, and turned back into that byte
// afterwards: every name comes out exactly as it went in, and a valid one reads as the text it
// spells. The command line's arguments and the windows' file names both go this way.
#include <string>
#include <string_view>

std::u16string NameBytesToText(std::string_view Bytes);
std::string NameTextToBytes(std::u16string_view Text);
