// The model reads and writes every field in every step: once a field's text has its storage,
// GetValue and SetValue allocate nothing (the lenient reading builds no copy of the text).

#include <gtest/gtest.h>

#include "counting_new.h"
#include "edit_nb.h"

namespace {

TEST(EditNbAllocation, ReadingAndWritingAllocateNothing) {
  TEditNb field;
  field.SetMaximum(1e6);
  field.SetMinimum(-1e6);
  field.SetDigits(30);  // longer than any text kept inside a std::string itself
  field.SetDecimalDgits(8);
  std::string observed;
  observed.reserve(64);
  const TConnection observing = field.OnText.Connect([&](const std::string& text) { observed.assign(text); });
  field.SetValue(-999999.99999999);  // the longest text this field writes: storage for all

  double sum = 0;
  std::size_t before = AllocationCount();
  for (int i = 0; i < 1000; ++i) {
    field.SetValue(i * 1.25 - 500);
    sum += field.GetValue();
  }
  EXPECT_EQ(0u, AllocationCount() - before) << "in SetValue/GetValue";

  // Texts only the lenient reading accepts, and one nobody does.
  for (const char* text : {"  1 000 000,500000 ", "-  17,10000000000000", "12abc12abc12abc12abc"}) {
    field.SetText(text);  // the user's typing, not counted
    before = AllocationCount();
    sum += field.GetValue();
    EXPECT_EQ(0u, AllocationCount() - before) << "reading \"" << text << "\"";
  }
  EXPECT_NE(0, sum);
}

}  // namespace
