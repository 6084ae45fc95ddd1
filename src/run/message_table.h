#pragma once
#include <cstdint>
#include <string_view>

// The German report text for an error number (code page 437 bytes), or the
// fallback text when the number has none.
std::string_view message_text(std::uint8_t number);

// Whether the message table has an entry for `number`.
bool has_message(std::uint8_t number);

inline constexpr std::string_view kFallbackText = "Fehler kann nicht ausgegeben werden";
// ä is 0x84 and ü 0x81 in code page 437.
inline constexpr std::string_view kKeyPromptText = "Beliebige Taste zum Fortsetzen dr\x81" "cken";
