#pragma once
// A TForm1 driven as a user drives it: type into fields by name, click, press Enter. Error
// boxes are recorded instead of shown.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "float_bits.h"
#include "form1.h"
#include "panel_table.h"

class FormTest : public ::testing::Test {
 protected:
  FormTest()
      : ErrorSink(Form.OnError.Connect([this](const std::string& message) { Errors.push_back(message); })),
        InvalidateCount(Form.OnInvalidate.Connect([this] { ++InvalidateCalls; })) {}

  TEditNb& Field(std::string_view name) {
    TEditNb* field = Form.FieldByName(name);
    if (field == nullptr) ADD_FAILURE() << "no field " << name;
    return field != nullptr ? *field : Form.EdTime;
  }
  std::string Text(std::string_view name) { return Field(name).Text(); }
  void Type(std::string_view name, std::string_view text) { Field(name).SetText(text); }
  void Steps(int count) {
    for (int i = 0; i < count; ++i) Form.Button1Click();
  }
  void PressEnterInHeel(TShiftState shift = 0) {
    uint16_t key = VK_RETURN;
    Form.EdHeelKeyDown(key, shift);
  }
  // The texts of the named fields, for checking that a fault left them as they were.
  std::vector<std::string> Texts(std::initializer_list<std::string_view> names) {
    std::vector<std::string> texts;
    for (std::string_view name : names) texts.push_back(Text(name));
    return texts;
  }

  // Checks each field's text exactly: the expected number right-justified in the field's width.
  struct TExpectedText {
    const char* Field;
    const char* Number;  // "7.760"
  };
  void ExpectTexts(std::initializer_list<TExpectedText> rows) {
    for (const TExpectedText& row : rows) {
      SCOPED_TRACE(row.Field);
      const std::string number = row.Number;
      const size_t width = static_cast<size_t>(Field(row.Field).Digits());
      const std::string padded = number.size() < width ? std::string(width - number.size(), ' ') + number : number;
      EXPECT_EQ(Text(row.Field), padded);
    }
  }

  TForm1 Form;
  std::vector<std::string> Errors;
  int InvalidateCalls = 0;
  TConnection ErrorSink;
  TConnection InvalidateCount;
};
