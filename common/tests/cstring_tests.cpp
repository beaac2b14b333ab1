/*
 * Pins down the string class's behaviour at its edges: positions count from 1, parts that reach
 * past the end are cut, and an invalid start or length throws. Each test builds its own object,
 * mostly through one helper, but steps inside a test often work on the result of the step before.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "common/cstring_buffer.h"

using namespace quelda;

namespace {
CString Of(const std::string& s) {
  CString c;
  c.SetValue(s);
  return c;
}
}  // namespace

TEST(CommonCString, NewObjectIsEmpty) {
  CString c;
  EXPECT_EQ(c.Value(), "");
  EXPECT_EQ(c.Length(), 0);
  EXPECT_EQ(c.Asc(), -1);
  EXPECT_EQ(c.BufferSize(), 255);
}

TEST(CommonCString, LengthPadsWithBlanksAndCuts) {
  CString c = Of("abc");
  c.SetLength(6);
  EXPECT_EQ(c.Value(), "abc   ");
  c.SetLength(2);
  EXPECT_EQ(c.Value(), "ab");
  EXPECT_THROW(c.SetLength(-1), CStringError);
}

TEST(CommonCString, PartsReadAndWritten) {
  CString h = Of("hello");
  EXPECT_EQ(h.Mid(2).Value(), "ello");
  EXPECT_EQ(h.Mid(2, 2).Value(), "el");
  EXPECT_EQ(h.Mid(9, 2).Value(), "");
  EXPECT_EQ(h.Left(3).Value(), "hel");
  EXPECT_EQ(h.Right(2).Value(), "lo");
  EXPECT_EQ(h.Left(10).Value(), "hello");
  try {
    h.Mid(0);
    FAIL();
  } catch (const CStringError& e) {
    EXPECT_STREQ(e.what(), "Invalid starting position");
    EXPECT_EQ(e.Number(), 5);
  }
  CString w = Of("hello");
  // Only as many characters are replaced as the new text has, so "XY" changes two of the three.
  // The later writes build on this value, and none changes the length of 5.
  w.SetLeft(3, "XY");
  EXPECT_EQ(w.Value(), "XYllo");
  w.SetRight(2, "ABC");
  EXPECT_EQ(w.Value(), "XYlAB");
  w.SetMid(2, 10, "zz");
  EXPECT_EQ(w.Value(), "XzzAB");
  EXPECT_EQ(w.Length(), 5);
}

TEST(CommonCString, Searches) {
  CString h = Of("hello");
  EXPECT_EQ(h.Find("lo", 1), 4);
  EXPECT_EQ(h.Find("l", 4), 4);
  EXPECT_EQ(h.Find("hello", 1), 1);
  EXPECT_EQ(h.Find("xyz", 1), 0);
  EXPECT_EQ(h.Find("he", 2), 0);
  EXPECT_EQ(h.Instr("l", 4), 4);
  // An empty search text is found at the starting position itself.
  EXPECT_EQ(h.Instr("", 3), 3);
  EXPECT_EQ(h.Instr("z", 1), 0);
  CString t = Of("abcabcabd");
  EXPECT_EQ(t.Find("abd", 1), 7);
  EXPECT_EQ(t.Find("abc", 2), 4);
}

TEST(CommonCString, CaseReverseAppendChar) {
  CString c = Of("aB1z");
  EXPECT_EQ(c.UCase().Value(), "AB1Z");
  EXPECT_EQ(c.LCase().Value(), "ab1z");
  // These calls change the object itself: the reversal starts from the lower-case "ab1z", and the
  // Char checks below read "z1ba".
  EXPECT_EQ(c.ReverseStr().Value(), "z1ba");
  CString big;
  big.Append(std::string(300, 'x'));
  EXPECT_EQ(big.Length(), 300);
  EXPECT_EQ(big.BufferSize(), 300);
  EXPECT_EQ(c.Char(1), 'z');
  EXPECT_EQ(c.Char(9), 255);
  // Position 9 is past the end, so this write changes nothing.
  c.SetChar(9, 'q');
  c.SetChar(2, 'Q');
  EXPECT_EQ(c.Value(), "zQba");
}

TEST(CommonCString, TrimToNullAndFileRoundTrip) {
  CString c;
  c.SetFromMemory("AB\0", 3);
  EXPECT_EQ(c.TrimToNull(), 2);
  CString d = Of("data");
  std::stringstream ss;
  d.WriteToFile(ss, true);
  // Four length bytes, lowest first, then the four characters and a closing null: 9 bytes.
  EXPECT_EQ(ss.str(), std::string("\x04\0\0\0data\0", 9));
  CString e;
  e.ReadFromFile(ss, true);
  EXPECT_EQ(e.Value(), "data");
}
