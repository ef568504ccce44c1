// The text form of drawn objects, kept per pane tab in its "ToolDataCommand" text: one section
// per tool-data key (the symbol the pane shows), "[" key "]" then the key's objects joined by
// "|"; an object is seven fields joined by ":" (type, area name, frequency, all-areas flag,
// three anchors "date#time#value#bar" joined by ";", a reserved number, then for comments
// "style?align?colour?base64 text?size" and for every other type "style#width#fill#line").
//
// Every field is checked as it is read: an object with a damaged field is skipped (and logged
// with its key), the others of the section load. Stateless; any thread.
#pragma once
#include <vector>

#include "miratholm/chartmodel/ToolObjectRecord.h"

namespace CToolDataFile {

// Appends the objects of the key's section to the list (unchanged when there is none); answers
// how many objects of the section were damaged and skipped.
int ParseSectionItems(const CString& key, const CString& text, std::vector<CToolObject>* list);
// Reads the fields the text has (the others keep their defaults); FALSE, and the object left as
// it was, for a field that holds something else than its number or a comment text that does not
// decode.
bool ParseObject(const CString& text, CToolObject* out);
CString FormatObject(const CToolObject& obj);
// The section body: the objects joined by "|".
CString FormatList(const std::vector<CToolObject>& list);
// The whole text with the key's section replaced by "[" key "]" body (removed for an empty
// body, appended when the text has none); other sections keep their bytes.
CString ReplaceSection(const CString& key, const CString& text, const CString& body);

// A comment's text as the object's text form carries it: Base64 of its bytes.
std::string EncodeText(const CString& text);
// FALSE for a field that is not Base64.
bool DecodeText(const std::string& field, CString* out);

}  // namespace CToolDataFile
