#pragma once
// Conversions between the single-byte code pages of stored texts and Unicode.
// Stored texts are Windows code page 1252 bytes; legacy files use OEM code
// page 850. Unicode text crosses these functions as UTF-8 so that the
// headless code needs no Qt.

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Code page 1252 bytes to UTF-8. The five bytes that 1252 leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control of the same value.
std::string cp1252ToUtf8(std::string_view bytes);

// UTF-8 to code page 1252. A character that 1252 cannot hold becomes '?';
// a malformed UTF-8 sequence becomes '?' per byte.
std::string utf8ToCp1252(std::string_view utf8);

// UTF-8 to code page 1252 only when 1252 holds every character of it:
// nothing when one would become '?' (a character 1252 lacks, a malformed
// sequence). For a text that must reach the single-byte tables unaltered.
std::optional<std::string> utf8ToCp1252Exact(std::string_view utf8);

// UTF-8 to code page 1252 with each character 1252 lacks written as an XML
// character reference ("&#x141;" for U+0141), so that a message in code page
// 1252 can show a text the way an XML file may spell it; a malformed
// sequence becomes '?' per byte.
std::string utf8ToCp1252WithReferences(std::string_view utf8);

// OEM code page 850 bytes to UTF-8, and back ('?' for what 850 cannot hold).
std::string cp850ToUtf8(std::string_view bytes);
std::string utf8ToCp850(std::string_view utf8);

// OEM code page 850 bytes straight to code page 1252 bytes (legacy readers).
std::string cp850ToCp1252(std::string_view bytes);

// Code point of one byte, and the byte of one code point (-1 when absent).
char32_t cp1252ToUnicode(unsigned char byte);
int unicodeToCp1252(char32_t cp);
char32_t cp850ToUnicode(unsigned char byte);
int unicodeToCp850(char32_t cp);

// Upper-case of a code page 1252 byte as the Windows ANSI upper-casing does
// it: ASCII letters, accented Latin letters (à..þ but ÷), š, œ, ž and ÿ.
unsigned char cp1252ToUpper(unsigned char byte);
std::string cp1252ToUpper(std::string_view bytes);
// The lower-case counterpart of cp1252ToUpper.
unsigned char cp1252ToLower(unsigned char byte);
std::string cp1252ToLower(std::string_view bytes);

}  // namespace platform
