/*
 * Parses the whole document in one expat call, whose callbacks build the flat element list while a
 * stack of open indices supplies depth and the owner of text.
 */
#include "svg_document.h"

#include <expat.h>

#include <utility>

TSvgDocument ParseSvg(const std::string& document) {
  struct TState {
    TSvgDocument Result;
    std::vector<size_t> Open;  // the indices of the elements not yet closed, innermost last
  } state;
  XML_Parser parser = XML_ParserCreate("UTF-8");
  XML_SetUserData(parser, &state);
  XML_SetElementHandler(
      parser,
      [](void* data, const XML_Char* name, const XML_Char** attributes) {
        auto* s = static_cast<TState*>(data);
        TSvgElement element;
        element.Name = name;
        // Taken before this element is pushed, so the root gets 0 and its children 1.
        element.Depth = static_cast<int>(s->Open.size());
        // expat passes names and values alternately, ended by a null.
        for (size_t i = 0; attributes[i] != nullptr; i += 2) element.Attributes[attributes[i]] = attributes[i + 1];
        // An index stays valid when Elements grows and moves its contents; a pointer would not.
        s->Open.push_back(s->Result.Elements.size());
        s->Result.Elements.push_back(std::move(element));
      },
      [](void* data, const XML_Char*) { static_cast<TState*>(data)->Open.pop_back(); });
  XML_SetCharacterDataHandler(parser, [](void* data, const XML_Char* text, int length) {
    auto* s = static_cast<TState*>(data);
    // expat may deliver one text in several pieces, hence the append.
    if (!s->Open.empty()) s->Result.Elements[s->Open.back()].Text.append(text, static_cast<size_t>(length));
  });
  const bool ok = XML_Parse(parser, document.data(), static_cast<int>(document.size()), 1) == XML_STATUS_OK;
  if (!ok) {
    state.Result.Error = std::string(XML_ErrorString(XML_GetErrorCode(parser))) + " at line " +
                         std::to_string(XML_GetCurrentLineNumber(parser));
  }
  XML_ParserFree(parser);
  state.Result.WellFormed = ok;
  return state.Result;
}
