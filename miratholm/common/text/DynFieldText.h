// Push messages carry dynamic data as text: character 5 separates sections, 7 the fields of a
// section and 6 a field's code from its value ("1\x06A\x07" "2\x06B\x05..."). These turn such text
// into a map from field code to value. A malformed field is skipped, never half-stored.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace dynfield {

using FieldMap = std::map<int, std::string>;

// The pieces between separators; a trailing separator gives an empty last piece, and an empty
// text gives no piece.
std::vector<std::string> SplitAtChar(const std::string& text, char sep);
// Stores "code<6>value" (value trimmed) unless the code is already present (the first wins);
// FALSE for anything but exactly one code separator or a code without digits.
bool AddFieldPair(FieldMap* map, const std::string& field);
// The fields of the section before the first section separator; null when there is none.
std::unique_ptr<FieldMap> ParseFieldMapHead(const std::string& text);
// The fields of the second section of a two-section text; null otherwise.
std::unique_ptr<FieldMap> ParseFieldMapTail(const std::string& text);
// The value of a code as shown: "--" when the map or the code is missing or the value is empty.
std::string FieldText(const FieldMap* map, int code);

}  // namespace dynfield
