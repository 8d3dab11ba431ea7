#include "archiver/size_column.h"

#include <gtest/gtest.h>

namespace kobiki {
namespace {

TEST(SizeColumnTest, RightAlignsGroupedValuesInTenCharacters) {
  const std::pair<std::string, std::string> cases[] = {
      {"      1234", "     1,234"}, {"          ", "         0"},  // blanks only
      {"         0", "         0"}, {"   1234567", " 1,234,567"},  // seven digits: two commas
      {"  12345678", "12,345,678"},                                // eight digits fill the column
      {"1 2 3", "       123"},                                     // digits split by blanks join up
      {"12\n34", "     1,234"},                                    // so do line feeds and tabs
      {"\t5", "         5"},        {"  12.5", "        13"},      // a fraction is rounded
      {"  12.4", "        12"},     {"999.5", "     1,000"},      {"-1234", "    -1,234"},
      {"+7", "         7"},         {"abc", "         0"},  // no leading number
      {"12ab34", "        12"},     {".5", "         1"},         {"-", "         0"},
      {"", "         0"},           {"0001234", "     1,234"},
  };
  for (const auto& [field, column] : cases) EXPECT_EQ(SizeColumn(field), column) << field;
}

TEST(SizeColumnTest, LongValuesLoseTheirCommasNotTheirDigits) {
  const std::pair<std::string, std::string> cases[] = {
      {" 123456789", " 123456789"},
      {"4294967295", "4294967295"},
      {"-123456789", "-123456789"},
  };
  for (const auto& [field, column] : cases) EXPECT_EQ(SizeColumn(field), column) << field;
}

}  // namespace
}  // namespace kobiki
