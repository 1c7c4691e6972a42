#pragma once
// An SVG document read back with expat, which refuses anything that is not well-formed XML: its
// elements in document order with their depth, attributes and character data, for the tests
// that check what the SVG canvas wrote.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

struct TSvgElement {
  std::string Name;
  std::map<std::string, std::string> Attributes;
  std::string Text;  // character data directly inside
  int Depth = 0;     // 0 for the root

  // The attribute read as a number; a missing one is a test failure and reads as NaN.
  double Number(const std::string& name) const {
    auto it = Attributes.find(name);
    if (it == Attributes.end()) {
      ADD_FAILURE() << Name << " has no " << name;
      return NAN;
    }
    return std::strtod(it->second.c_str(), nullptr);
  }
  // The attribute's text, empty when it is missing.
  std::string Attr(const std::string& name) const {
    auto it = Attributes.find(name);
    return it == Attributes.end() ? std::string() : it->second;
  }
};

struct TSvgDocument {
  bool WellFormed = false;
  std::string Error;                  // what expat found wrong, "... at line N"
  std::vector<TSvgElement> Elements;  // document order, the root first

  // The root element; an empty one when the document holds none.
  TSvgElement Root() const { return Elements.empty() ? TSvgElement() : Elements.front(); }

  std::vector<TSvgElement> Named(const std::string& name) const {
    std::vector<TSvgElement> result;
    for (const TSvgElement& e : Elements) {
      if (e.Name == name) result.push_back(e);
    }
    return result;
  }
};

TSvgDocument ParseSvg(const std::string& document);
