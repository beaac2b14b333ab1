/*
 * Checks the PDF conversion from two sides: the exact lines and bytes of the layout, and, through
 * the qpdf and pdftotext programs, whether other software can read the result. Most tests build
 * the bytes in memory with the same settings of 60 lines a page and width 80. A shared check
 * recomputes the object offsets and stream lengths from the bytes alone, so that a counting error
 * in the writer cannot hide. Tests that write files use a directory named after the process id,
 * which keeps parallel runs apart.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "common/pdf_writer.h"
#include "tests/support/test_files.h"

using namespace quelda;
namespace fs = std::filesystem;

namespace {

using quelda::testsupport::readFile;

// Splits at CR LF only. A remainder without a line end is kept as the last line, and a closing CR
// LF adds no empty one.
std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start < bytes.size()) {
    auto p = bytes.find("\r\n", start);
    if (p == std::string::npos) {
      out.push_back(bytes.substr(start));
      break;
    }
    out.push_back(bytes.substr(start, p - start));
    start = p + 2;
  }
  return out;
}

PdfTextWriter Viewer() {
  PdfTextWriter w;
  w.FontSize = 8;
  w.RecordsPerPage = 60;
  w.Width = 80;
  w.Font = "Courier";
  return w;
}

std::string Text(int lines) {
  std::string t;
  for (int i = 1; i <= lines; ++i) t += "Line " + std::to_string(i) + "\r\n";
  return t;
}

bool Has(const std::vector<std::string>& lines, const std::string& l) {
  return std::find(lines.begin(), lines.end(), l) != lines.end();
}

// Every cross-reference entry must give the offset of its object's first
// line, found here by searching the bytes, and every stream length the bytes
// from "BT" through "ET".
void CheckOffsets(const std::string& bytes) {
  // The leading CR LF keeps the search from matching the end of "startxref"; the 2 added below
  // then skips it, to stand on the "x" that the file's own pointer must name.
  auto xref = bytes.find("\r\nxref\r\n");
  ASSERT_NE(xref, std::string::npos);
  xref += 2;
  auto sx = bytes.find("startxref\r\n");
  EXPECT_EQ(std::stoul(bytes.substr(sx + 11)), xref);
  // Starts 6 bytes on, after "xref" and its CR LF, at the line with the first number and the size.
  std::istringstream table(bytes.substr(xref + 6));
  int first = 0, size = 0;
  table >> first >> size;
  std::string line;
  // Reads what is left of the size line; the next call gets entry 0. Lines are cut at LF, so each
  // keeps its CR.
  std::getline(table, line);
  std::getline(table, line);
  EXPECT_EQ(line, "0000000000 65535 f\r");
  for (int n = 1; n < size; ++n) {
    std::getline(table, line);
    ASSERT_EQ(line.size(), 19u) << n;  // 18 characters and the CR
    std::size_t off = std::stoul(line.substr(0, 10));
    // The object's head must stand exactly at the offset read from the table. This catches both a
    // wrong count and two entries swapped.
    std::string head = std::to_string(n) + " 0 obj\r\n";
    EXPECT_EQ(bytes.compare(off, head.size(), head), 0) << "object " << n;
  }
  std::regex streamRe("(\\d+) 0 obj\r\n<<\r\n/Length (\\d+) 0 R\r\n>>\r\nstream\r\n");
  for (std::sregex_iterator it(bytes.begin(), bytes.end(), streamRe), end; it != end; ++it) {
    std::size_t bt = it->position(0) + it->length(0);
    // Adds 4 for the CR LF and "ET", so `et` is just past the "T", where the counted stream ends.
    std::size_t et = bytes.find("\r\nET\r\n", bt) + 4;
    std::string lenHead = (*it)[2].str() + " 0 obj\r\n";
    // Searching from the end of the stream finds the length object that follows it, not an earlier
    // match.
    std::size_t lenPos = bytes.find(lenHead, et);
    ASSERT_NE(lenPos, std::string::npos);
    std::size_t value = std::stoul(bytes.substr(lenPos + lenHead.size()));
    EXPECT_EQ(value, et - bt);
  }
}

}  // namespace

TEST(CommonPdf, EmptyTextGivesOnePageWithoutTextLines) {
  PdfTextWriter w = Viewer();
  std::string bytes = w.Build({});
  auto lines = Lines(bytes);
  EXPECT_EQ(lines[0], "%PDF-1.2 ");
  EXPECT_EQ(lines[1], "%\xD3\xD3\xD3\xD3");
  EXPECT_EQ(lines[2], "1 0 obj");
  EXPECT_TRUE(Has(lines, "/Count 1"));
  EXPECT_TRUE(Has(lines, "/Kids [ 7 0 R ]"));
  // Six fixed objects, three for the page and entry 0 make 10.
  EXPECT_TRUE(Has(lines, "/Size 10"));
  EXPECT_TRUE(Has(lines, "0 10"));
  // The first object starts at 18: the header line takes 9 + 2 bytes and the line after it 5 + 2.
  EXPECT_TRUE(Has(lines, "0000000018 00000 n"));
  auto bt = bytes.find("BT\r\n");
  auto et = bytes.find("ET\r\n");
  EXPECT_EQ(bytes.substr(bt, et + 2 - bt), "BT\r\n/F1 8 Tf\r\n1 0 0 1 50 752 Tm\r\n12 TL\r\nET");
  EXPECT_EQ(bytes.substr(bytes.size() - 7), "%%EOF\r\n");
  CheckOffsets(bytes);
}

// Tries both sides of each page boundary. Every further page adds 3 to the size and one entry to
// the kids, three numbers after the last.
TEST(CommonPdf, PageCounts) {
  struct Case {
    int lines, pages;
    std::string kids, size;
  } cases[] = {{60, 1, "/Kids [ 7 0 R ]", "/Size 10"},
               {61, 2, "/Kids [ 7 0 R 10 0 R ]", "/Size 13"},
               {120, 2, "/Kids [ 7 0 R 10 0 R ]", "/Size 13"},
               {121, 3, "/Kids [ 7 0 R 10 0 R 13 0 R ]", "/Size 16"}};
  for (const auto& c : cases) {
    PdfTextWriter w = Viewer();
    std::vector<std::string> src;
    for (int i = 0; i < c.lines; ++i) src.push_back("x");
    std::string bytes = w.Build(src);
    auto lines = Lines(bytes);
    EXPECT_TRUE(Has(lines, "/Count " + std::to_string(c.pages))) << c.lines;
    EXPECT_TRUE(Has(lines, c.kids)) << c.lines;
    EXPECT_TRUE(Has(lines, c.size)) << c.lines;
    CheckOffsets(bytes);
  }
  // The second of two pages holds the one remaining line.
  PdfTextWriter w = Viewer();
  std::vector<std::string> src(61, "y");
  src[60] = "last";
  std::string bytes = w.Build(src);
  // Object 11 is the second page's content stream: 3 * 2 + 4 is the page, and the stream comes
  // next.
  auto page2 = bytes.find("11 0 obj");
  ASSERT_NE(page2, std::string::npos);
  auto stream = bytes.substr(page2, bytes.find("endstream", page2) - page2);
  EXPECT_NE(stream.find("T* (last"), std::string::npos);
  // No line of the first page may be repeated on the second.
  EXPECT_EQ(stream.find("T* (y"), std::string::npos);
  EXPECT_TRUE(Has(Lines(bytes), "/Contents 11 0 R"));
  EXPECT_TRUE(Has(Lines(bytes), "/Length 12 0 R"));
}

TEST(CommonPdf, TextLinesEscapedAndFilledToWidth) {
  PdfTextWriter w = Viewer();
  std::string t71(71, 'a'), t72(72, 'b');
  auto lines = Lines(w.Build({"(a) b\\c", t71, t72}));
  // The source is 7 characters, so 73 blanks fill it to 80; the three added backslashes do not
  // count.
  EXPECT_TRUE(Has(lines, "T* (\\(a\\) b\\\\c" + std::string(73, ' ') + ") Tj"));
  // 71 is the longest text that is still filled at width 80; one character more gets no blanks at
  // all.
  EXPECT_TRUE(Has(lines, "T* (" + t71 + std::string(9, ' ') + ") Tj"));
  EXPECT_TRUE(Has(lines, "T* (" + t72 + ") Tj"));
}

TEST(CommonPdf, FileFromTextIsValidAndItsTextComesBack) {
  fs::path dir = fs::temp_directory_path() / ("quelda_pdf" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  PdfTextWriter w = Viewer();
  // 131 lines make three pages, and the last line holds characters that must be escaped in the
  // file yet come back unchanged.
  w.SourceString = Text(130) + "Peak (cfs) = 1,234 \\ done\r\n";
  w.TargetFile = (dir / "report.pdf").string();
  w.CreatePDFFileFromText();
  // The source text is used up while the settings stay, so the object can take another text.
  EXPECT_EQ(w.SourceString, "");
  EXPECT_EQ(w.FontSize, 8);
  EXPECT_EQ(w.TargetFile, (dir / "report.pdf").string());

  std::string check = "qpdf --check '" + w.TargetFile + "' > '" + (dir / "qpdf.txt").string() + "' 2>&1";
  // Needs qpdf on the path, as the extraction below needs pdftotext. The tool's saved output is
  // shown when the check fails.
  EXPECT_EQ(std::system(check.c_str()), 0) << readFile(dir / "qpdf.txt");
  std::string extract = "pdftotext -layout '" + w.TargetFile + "' '" + (dir / "out.txt").string() + "'";
  ASSERT_EQ(std::system(extract.c_str()), 0);
  std::string text = readFile(dir / "out.txt");
  EXPECT_NE(text.find("Line 1"), std::string::npos);
  EXPECT_NE(text.find("Line 130"), std::string::npos);
  EXPECT_NE(text.find("Peak (cfs) = 1,234 \\ done"), std::string::npos);
  fs::remove_all(dir);
}

TEST(CommonPdf, GoldenFile) {
  // Two short lines in 10-point Courier, the summary form of the viewer.
  PdfTextWriter w;
  w.FontSize = 10;
  w.RecordsPerPage = 60;
  w.Width = 80;
  w.Font = "Courier";
  std::string bytes = w.Build({"Summary", "Run 1  (ok)"});
  // Compares byte for byte, so any change to the layout, even one that readers would not notice,
  // needs a new stored file.
  EXPECT_EQ(bytes, readFile(fs::path(QUELDA_TEST_DATA) / "common" / "two_lines.pdf"));
}

TEST(CommonPdf, SourceFileConversion) {
  fs::path dir = fs::temp_directory_path() / ("quelda_pdf_src" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // One line end of each kind, and a last line with none.
  std::ofstream(dir / "in.txt", std::ios::binary) << "one\r\ntwo\rthree\nfour";
  PdfTextWriter w = Viewer();
  w.SourceFile = (dir / "in.txt").string();
  w.TargetFile = (dir / "out.pdf").string();
  ASSERT_TRUE(w.CreatePDFFile());
  std::string bytes = readFile(dir / "out.pdf");
  // The blank after each word comes from the fill to the width, so a match shows that the line
  // ended right there.
  for (const char* l : {"one", "two", "three", "four"})
    EXPECT_NE(bytes.find(std::string("T* (") + l + " "), std::string::npos) << l;
  w.SourceFile = (dir / "missing.txt").string();
  w.TargetFile = (dir / "none.pdf").string();
  EXPECT_FALSE(w.CreatePDFFile());
  // A missing source must not leave an empty PDF behind.
  EXPECT_FALSE(fs::exists(dir / "none.pdf"));
  fs::remove_all(dir);
}

// One case for each way a character can go: unchanged, same number as its code point, through the
// table, and replaced. The three bytes of the last one give a single "?".
TEST(CommonPdf, Windows1252Bytes) {
  EXPECT_EQ(ToWindows1252("abc"), "abc");
  EXPECT_EQ(ToWindows1252("\xC2\xB0"), "\xB0");       // degree sign
  EXPECT_EQ(ToWindows1252("\xE2\x82\xAC"), "\x80");   // euro sign
  EXPECT_EQ(ToWindows1252("\xE4\xB8\xAD"), "?");      // outside the code page
}
