/*
 * Lays out a PDF file as a list of text lines while tracking the byte offset of each one, because
 * the cross-reference table at the end must give the exact position of every object. Text comes
 * from a string or a file, is split into lines, converted to Windows-1252 and only then laid out,
 * so that each character is one byte when lengths and offsets are counted. Objects 1 to 6 are
 * fixed and every page adds three more: the page, its content stream and the stream's length. The
 * finished bytes replace the target file in one step.
 */
#include "common/pdf_writer.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>

#include "common/text.h"
#include "engines/common/whole_file.h"

namespace quelda {

namespace {

// Builds the file line by line while counting the byte offset of every line
// (each line counts its bytes plus 2 for CR LF).
class LineSink {
 public:
  // `line` must come without its line end: Joined adds CR LF, and the 2 counted here stands for
  // it. A line end inside `line` would still be counted correctly, being part of its size.
  void Add(const std::string& line) {
    lines_.push_back(line);
    offset_ += line.size() + 2;
  }
  // Where the next added line will start, so it has to be read before the first line of an object
  // is added.
  std::size_t Offset() const { return offset_; }
  std::string Joined() const {
    std::string out;
    out.reserve(offset_);
    for (const auto& l : lines_) {
      out += l;
      out += "\r\n";
    }
    return out;
  }

 private:
  std::vector<std::string> lines_;
  std::size_t offset_ = 0;
};

// One text line as PDF operators: T* moves down a line, Tj shows the string. Backslashes and
// parentheses get a backslash, since they would otherwise end or alter the PDF string.
std::string EscapeLine(const std::string& text, int width) {
  std::string out = "T* (";
  for (char c : text) {
    if (c == '\\' || c == '(' || c == ')') out += '\\';
    out += c;
  }
  // The text is filled with blanks to `width` only when at least 9 are needed, counted without the
  // added backslashes: at width 80, 71 characters get 9 blanks and 72 get none.
  if (static_cast<int>(text.size()) <= width - 9)
    out += std::string(static_cast<std::size_t>(width) - text.size(), ' ');
  out += ") Tj";
  return out;
}

// The entry is 18 characters, and CR LF brings it to the 20 bytes that the PDF format fixes for a
// cross-reference entry.
std::string Offset10(std::size_t v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%010zu 00000 n", v);
  return buf;
}

}  // namespace

std::string ToWindows1252(const std::string& utf8) {
  // Code points whose Windows-1252 byte lies in 0x80-0x9F. Those from 0xA0 to 0xFF equal their
  // byte and need no entry.
  static const std::map<uint32_t, unsigned char> high = {
      {0x20AC, 0x80}, {0x201A, 0x82}, {0x0192, 0x83}, {0x201E, 0x84}, {0x2026, 0x85},
      {0x2020, 0x86}, {0x2021, 0x87}, {0x02C6, 0x88}, {0x2030, 0x89}, {0x0160, 0x8A},
      {0x2039, 0x8B}, {0x0152, 0x8C}, {0x017D, 0x8E}, {0x2018, 0x91}, {0x2019, 0x92},
      {0x201C, 0x93}, {0x201D, 0x94}, {0x2022, 0x95}, {0x2013, 0x96}, {0x2014, 0x97},
      {0x02DC, 0x98}, {0x2122, 0x99}, {0x0161, 0x9A}, {0x203A, 0x9B}, {0x0153, 0x9C},
      {0x017E, 0x9E}, {0x0178, 0x9F}};
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    // The lead byte gives the sequence length. A stray continuation byte gets length 1, which
    // fails the check below.
    int len = (c >= 0xF0) ? 4 : (c >= 0xE0) ? 3 : (c >= 0xC0) ? 2 : 1;
    uint32_t cp = (len == 4) ? (c & 0x07) : (len == 3) ? (c & 0x0F) : (len == 2) ? (c & 0x1F) : 0xFFFD;
    bool ok = len > 1 && i + len <= utf8.size();
    for (int k = 1; ok && k < len; ++k) {
      unsigned char cc = static_cast<unsigned char>(utf8[i + k]);
      if ((cc & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // A broken or cut-off sequence costs one byte and gives one "?", so reading resumes at the
    // very next byte. A valid character outside the code page gives a single "?" for its whole
    // sequence.
    if (!ok) {
      out += '?';
      ++i;
      continue;
    }
    i += static_cast<std::size_t>(len);
    if (cp >= 0xA0 && cp <= 0xFF) {
      out += static_cast<char>(cp);
    } else if (auto it = high.find(cp); it != high.end()) {
      out += static_cast<char>(it->second);
    } else {
      out += '?';
    }
  }
  return out;
}

// `lines` are taken as bytes of the font's encoding and are not converted here; Write does that
// first.
std::string PdfTextWriter::Build(const std::vector<std::string>& lines) const {
  const int perPage = std::max<int>(1, RecordsPerPage);
  // Rounds up: 61 lines at 60 a page give (61 + 59) / 60 = 2 pages. No lines give 0, raised to 1
  // below, so that the file still has a page.
  int pageCount = static_cast<int>((lines.size() + perPage - 1) / perPage);
  if (pageCount < 1) pageCount = 1;

  LineSink sink;
  std::map<int, std::size_t> offsets;
  sink.Add("%PDF-1.2 ");
  sink.Add(std::string("%\xD3\xD3\xD3\xD3"));

  // Records the offset before the object's first line goes in. Objects may be written in any
  // order, as the table is later read from `offsets` by number.
  auto object = [&](int number, std::initializer_list<std::string> body) {
    offsets[number] = sink.Offset();
    sink.Add(std::to_string(number) + " 0 obj");
    for (const auto& l : body) sink.Add(l);
    sink.Add("endobj");
  };

  object(1, {"<<", "/Creator  (MERVALIN TOLVEN)", "/Producer (Lumo to PDF)", "/Title (LUMOTOPDF)", ">>"});
  object(4, {"<<", "/Type /Font", "/Subtype /Type1", "/Name /F1", "/Encoding 5 0 R",
             "/BaseFont /" + Font, ">>"});
  object(5, {"<<", "/Type /Encoding", "/BaseEncoding /WinAnsiEncoding", ">>"});
  object(6, {"<<", "/Font << /F1 4 0 R   >>  /ProcSet [ /PDF  /Text ]", ">>"});

  std::string kids;
  int objectNumber = 6;
  for (int p = 1; p <= pageCount; ++p) {
    // Page 1 takes objects 7, 8 and 9, page 2 takes 10, 11 and 12.
    int n = 3 * p + 4, m = n + 1, l = n + 2;
    kids += ' ';
    kids += std::to_string(n);
    kids += " 0 R";
    std::string contents = "/Contents ";
    contents += std::to_string(m);
    contents += " 0 R";
    object(n, {"<<", "/Type /Page", "/Parent 3 0 R", "/Resources 6 0 R", contents, ">>"});
    offsets[m] = sink.Offset();
    sink.Add(std::to_string(m) + " 0 obj");
    sink.Add("<<");
    sink.Add("/Length " + std::to_string(l) + " 0 R");
    sink.Add(">>");
    sink.Add("stream");
    std::size_t streamStart = sink.Offset();
    sink.Add("BT");
    sink.Add("/F1 " + std::to_string(FontSize) + " Tf");
    sink.Add("1 0 0 1 50 752 Tm");
    sink.Add("12 TL");
    std::size_t first = static_cast<std::size_t>(p - 1) * perPage;
    std::size_t last = std::min(lines.size(), static_cast<std::size_t>(p) * perPage);
    for (std::size_t i = first; i < last; ++i) sink.Add(EscapeLine(lines[i], Width));
    sink.Add("ET");
    // The length runs from BT through ET without the CR LF after it. It is known only now, hence
    // its own object after the stream.
    std::size_t streamLength = sink.Offset() - 2 - streamStart;
    sink.Add("endstream");
    sink.Add("endobj");
    object(l, {std::to_string(streamLength)});
    objectNumber = l;
  }
  // Object 3 lists all pages, so it is written once the loop has filled `kids`.
  object(2, {"<<", "/Type /Catalog", "/Pages 3 0 R", "/PageLayout /OneColumn", ">>"});
  object(3, {"<<", "/Type /Pages", "/Count " + std::to_string(pageCount),
             "/MediaBox [ 0 0 612 792 ]", "/Kids [" + kids + " ]", ">>"});

  // One more than the highest object number, because entry 0 counts too: 10 for one page. Each
  // number from 1 up must have an offset by now, or its entry would read 0.
  const int size = objectNumber + 1;
  std::size_t xrefOffset = sink.Offset();
  sink.Add("xref");
  sink.Add("0 " + std::to_string(size));
  sink.Add("0000000000 65535 f");
  for (int i = 1; i < size; ++i) sink.Add(Offset10(offsets[i]));
  sink.Add("trailer");
  sink.Add("<<");
  sink.Add("/Size " + std::to_string(size));
  sink.Add("/Root 2 0 R");
  sink.Add("/Info 1 0 R");
  sink.Add(">>");
  sink.Add("startxref");
  sink.Add(std::to_string(xrefOffset));
  sink.Add("%%EOF");
  return sink.Joined();
}

void PdfTextWriter::Write(const std::vector<std::string>& lines) const {
  std::vector<std::string> encoded;
  encoded.reserve(lines.size());
  // Converting first keeps the fill to Width right: a degree sign is two bytes in UTF-8 but one
  // here.
  for (const auto& l : lines) encoded.push_back(ToWindows1252(l));
  std::string bytes = Build(encoded);
  // Whole or not at all: a failed write keeps the earlier file.
  if (const std::string why = engine::ReplaceFileWhole(TargetFile, bytes); !why.empty())
    throw std::runtime_error("Cannot write " + TargetFile + ": " + why);
}

// SourceString is used up before the file is written, so it is empty even when Write throws.
void PdfTextWriter::CreatePDFFileFromText() {
  std::vector<std::string> lines;
  while (!SourceString.empty()) lines.push_back(PopCrLfLine(SourceString));
  Write(lines);
}

bool PdfTextWriter::CreatePDFFile() {
  std::ifstream in(std::filesystem::path(SourceFile), std::ios::binary);
  // Returns before Write, so an existing target stays as it was.
  if (!in) return false;
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A line ends at a CR, with or without a following LF; a bare LF ends a
  // line too (text files written on this system).
  std::vector<std::string> lines;
  std::string cur;
  for (std::size_t i = 0; i < all.size(); ++i) {
    char c = all[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(cur);
      cur.clear();
      // CR LF counts as one line end; without this step the LF would add an empty line.
      if (c == '\r' && i + 1 < all.size() && all[i + 1] == '\n') ++i;
    } else {
      cur += c;
    }
  }
  // Keeps a last line that has no line end. A text ending in a line end gets no extra empty line.
  if (!cur.empty()) lines.push_back(cur);
  Write(lines);
  return true;
}

}  // namespace quelda
