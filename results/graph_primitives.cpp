/*
 * Draws the parts of a line graph on a Canvas: title, box, tics, axis labels, curves with their
 * legend, and a footer taken from the deck. The parts depend on the scale the canvas holds, so
 * their order matters: DrawAxis rounds the frame and sets the data scale that DrawTic and
 * DrawLabel then rely on, while DrawTitle and DrawFooter put a scale of their own in its place.
 * Canvas y grows downward, which is why data heights are mirrored within the frame.
 */
#include "results/graph_primitives.h"

#include <QFile>
#include <algorithm>
#include <cmath>

#include "common/gui/canvas.h"
#include "common/gui/tic_labels.h"
#include "common/gui/clipped_line.h"
#include "common/text.h"
#include "results/run_deck.h"

namespace quelda {

namespace {

constexpr int kMaxTics = 1000;

struct Ranges {
  float xR, yR;
};

Ranges RangesOf(const PlotFrame& f) {
  return {static_cast<float>(f.xMax - f.xMin), static_cast<float>(f.yMax - f.yMin)};
}

bool IsHeadcutMessage(const QString& text) {
  // The match is exact, so a headcut title worded differently would be laid out on the 100-unit
  // height.
  return text == QLatin1String("Headcut Advance Graph Not Available") ||
         text == QLatin1String("No Headcut Formed");
}

// Half away from zero, two decimals.
double RoundTwo(double v) { return std::round(v * 100.0) / 100.0; }

}  // namespace

void SetDataScale(const ResultGraphModel& model, Canvas& canvas) {
  const PlotFrame& f = model.frames.frame;
  const Ranges r = RangesOf(f);
  // For x from 0 to 50 the canvas starts at -12 and ends at 55, or at 60 when there is room for a
  // legend.
  const double left = f.xMin - 1.2 / 5 * r.xR;
  const bool legendRoom = model.legendBesideFrame || model.frames.SeriesCount() >= 2;
  const double right = f.xMax + (legendRoom ? r.xR / 5.0 : r.xR / 10.0);
  const double top = f.yMin - r.yR / 9.5;
  const double bottom = f.yMax + 1.8 / 5 * r.yR;
  canvas.SetScale(left, top, right - left, bottom - top);
}

void DrawTitle(Canvas& canvas, const QString& text, const GraphStyle& style) {
  canvas.SetScale(0, 0, 100, IsHeadcutMessage(text) ? 50 : 100);
  const double keptSize = canvas.FontSize();
  const bool keptBold = canvas.FontBold();
  canvas.SetFontSize(16);
  canvas.SetFontBold(false);
  // The width is measured after the font change, since it depends on the font in force.
  canvas.SetCurrentX((100 - canvas.TextWidth(text)) / 2);
  // On a canvas too low for the title above 7 % of its height the title
  // starts at the top edge instead of being cut off.
  canvas.SetCurrentY(std::max(7 - canvas.TextHeight(text), 0.0));
  canvas.SetForeColor(StyleColor(style, 1));
  canvas.Print(text);
  // The size comes back as a whole number of points (8.25 gives 8).
  canvas.SetFontSize(std::nearbyint(keptSize));
  canvas.SetFontBold(keptBold);
}

void DrawAxis(ResultGraphModel& model, float& intervalX, float& intervalY, Canvas& canvas) {
  // Rounding comes first because SetDataScale and the box below read the rounded frame.
  ScalingOrNote(model.frames, intervalX, intervalY);
  SetDataScale(model, canvas);
  canvas.SetDrawWidth(1);
  canvas.SetForeColor(StyleColor(model.style, 1));
  const PlotFrame& f = model.frames.frame;
  const double yMin = f.yMin;
  // The box needs no mirroring: swapping yMin and yMax gives the same rectangle.
  canvas.Line(f.xMin, yMin, f.xMin, f.yMax);
  canvas.Line(f.xMin, f.yMax, f.xMax, f.yMax);
  canvas.Line(f.xMin, yMin, f.xMax, yMin);
  canvas.Line(f.xMax, yMin, f.xMax, f.yMax);
}

std::vector<double> ResultTicValues(double lower, double upper, double interval) {
  std::vector<double> out;
  if (!(interval > 0) || !std::isfinite(lower) || !std::isfinite(upper) || upper < lower) return out;
  // The small allowance saves the last tic from division error: 0.3 / 0.1 comes out just below 3
  // and must still count as 3.
  const double count = std::floor((upper - lower) / interval + 1e-6);
  // Keeps the count within int range for the loop, and turns away an infinite one too.
  if (!(count < kMaxTics)) return out;
  // Multiplying instead of adding up keeps rounding errors from growing along the axis.
  for (int i = 0; i <= static_cast<int>(count); ++i) out.push_back(lower + i * interval);
  return out;
}

QString ResultTicText(double value) {
  // Values less than 0.01 apart can share a text: 0.01 and 0.012 both give .01.
  double v = RoundTwo(value);
  if (v == 0) v = 0;  // no "-0"
  return QString::fromStdString(SignedGeneralNumber(v, 7));
}

void DrawTic(const ResultGraphModel& model, float intervalX, float intervalY, Canvas& canvas) {
  const PlotFrame& f = model.frames.frame;
  const Ranges r = RangesOf(f);
  const double yMin = f.yMin;
  canvas.SetDrawStyle(0);
  canvas.SetForeColor(StyleColor(model.style, 1));
  // Each number beside or under its own tic, whatever the font.
  TicLabels numbers(canvas);
  for (double v : ResultTicValues(yMin, f.yMax, intervalY)) {
    // Mirrored position: in a frame from 0 to 50, the tic for 10 sits at canvas height 40.
    const double y = yMin + f.yMax - v;
    canvas.Line(f.xMin - r.xR / 100.0, y, f.xMin + r.xR / 100.0, y);
    numbers.Beside(f.xMin - r.xR / 50.0, y, ResultTicText(v));
  }
  for (double u : ResultTicValues(f.xMin, f.xMax, intervalX)) {
    // The canvas height yMax is the lower edge of the box, where the value yMin lies.
    canvas.Line(u, f.yMax - r.yR / 100.0, u, f.yMax + r.yR / 100.0);
    numbers.Under(u, f.yMax + r.yR / 50.0, ResultTicText(u));
  }
  numbers.Print();
}

void DrawLabel(const ResultGraphModel& model, Canvas& canvas, const QString& labelX,
               const QString& labelY) {
  const double L = canvas.ScaleLeft(), T = canvas.ScaleTop();
  const double W = canvas.ScaleWidth(), H = canvas.ScaleHeight();
  canvas.SetDrawStyle(0);
  canvas.SetForeColor(StyleColor(model.style, 1));
  canvas.SetCurrentX(L + 0.45 * W);
  canvas.SetCurrentY(T + 0.815 * H);
  canvas.Print(labelX);

  canvas.SetForeColor(StyleColor(model.style, 1));
  const int last = labelY.lastIndexOf(QLatin1Char('('));
  // For "Flow (cfs)" p is 6: the loop takes the first five characters, the blank leaving its slot
  // empty, and "(cfs)" remains as the units. Without a bracket the loop takes the whole text and
  // the units are empty.
  const int p = last < 0 ? labelY.size() + 1 : last + 1;  // 1-based
  for (int i = 1; i <= p - 1; ++i) {
    const QString ch = labelY.mid(i - 1, 1).trimmed();
    canvas.SetCurrentX(L + 0.02 * W);
    canvas.SetCurrentY(T + H * (0.15 + 0.04 * (i - 1)));
    if (!ch.isEmpty()) canvas.Print(ch);
  }
  const QString units = labelY.mid(p - 1).trimmed();
  if (!units.isEmpty()) {
    canvas.SetCurrentX(L + 0.013 * W);
    canvas.SetCurrentY(T + H * (0.15 + 0.04 * p));
    canvas.Print(units);
  }
  canvas.SetForeColor(StyleColor(model.style, 3));
}

void DrawSeries(const ResultGraphModel& model, Canvas& canvas) {
  const PlotFrame f = model.frames.frame;
  const Ranges r = RangesOf(f);
  const double dx = r.xR / 100.0, dy = r.yR / 100.0;
  const double yMin = f.yMin;
  SetDataScale(model, canvas);
  canvas.SetDrawWidth(1);
  const int count = model.frames.SeriesCount();
  // The segments of long series are drawn as one run of lines.
  struct LineRun {
    Canvas& c;
    // Tying the pair to an object's lifetime ends the run on an early exit as well.
    explicit LineRun(Canvas& canvas) : c(canvas) { c.BeginLines(); }
    ~LineRun() { c.EndLines(); }
  } run(canvas);
  for (int k = 0; k < count; ++k) {
    const Series& s = model.frames.series[k];
    const int lineType = s.lineType > 0 ? s.lineType : k + 2;
    canvas.SetForeColor(StyleColor(model.style, lineType));
    canvas.SetDrawWidth(StyleWidth(model.style, lineType));
    canvas.SetDrawStyle(StyleDash(model.style, lineType));
    if (s.PointCount() == 1) {
      // A one-point series is a dot (a circle of radius 0.0006 units).
      const double y = yMin + f.yMax - s.y[0];
      // The dot bypasses the clipping helper, so it is tested against the frame here, with its
      // data height and not the mirrored one.
      if (s.x[0] >= f.xMin && s.x[0] <= f.xMax && s.y[0] >= yMin && s.y[0] <= f.yMax)
        canvas.Line(s.x[0], y, s.x[0], y);
    }
    // Starting at 1 means a series without points draws no line, yet it still gets its legend
    // entry below.
    for (int j = 1; j < s.PointCount(); ++j)
      DrawClippedLine(s.x[j - 1], s.y[j - 1], s.x[j], s.y[j], f.xMin, yMin, f.xMax, f.yMax, canvas,
                      false);
    if (count >= 2) {
      // Legend lines start a tenth of the frame height below the upper edge and follow at 6
      // percent steps, so the third lies at 22 percent. The name starts 3 percent higher than its
      // line.
      const double yk = yMin + 0.1 * (f.yMax - yMin) + 6.0 * k * dy;
      canvas.Line(f.xMax + dx, yk, f.xMax + 6 * dx, yk);
      canvas.SetCurrentX(f.xMax + 7 * dx);
      canvas.SetCurrentY(yk - 3 * dy);
      canvas.Print(s.name);
    }
  }
}

std::optional<Footer> ReadFooter(const QString& deckPath) {
  if (deckPath.trimmed().isEmpty()) return std::nullopt;
  // The title the dam engine read in the deck that ran.
  if (const auto deck = ReadRunDeck(deckPath); deck && deck->read) {
    Footer footer;
    footer.file = QStringLiteral("FILE = ") + QString::fromStdString(FileNameOfPath(deckPath.toStdString()));
    footer.identifier = deck->title.empty() ? QStringLiteral("NO PROJECT ID")
                                            : QStringLiteral("PROJECT ID = ") + QString::fromLatin1(deck->title);
    return footer;
  }
  QFile file(QString::fromStdString(OpenablePath(deckPath.toStdString())));
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray all = file.readAll();
  file.close();
  // Lines end in CR LF, LF or CR.
  QString line;
  qsizetype start = 0;
  const qsizetype n = all.size();
  while (start < n) {
    qsizetype end = start;
    while (end < n && all[end] != '\r' && all[end] != '\n') ++end;
    line = QString::fromLatin1(all.mid(start, end - start));
    // CR LF must count as one line end; otherwise an empty line would follow and could end up as
    // the last line, which is used when no line matches.
    if (end < n && all[end] == '\r' && end + 1 < n && all[end + 1] == '\n') ++end;
    start = end + 1;
    if (line.left(6).trimmed() == QLatin1String("QUELDA")) break;
  }
  Footer footer;
  footer.file = QStringLiteral("FILE = ") + QString::fromStdString(FileNameOfPath(deckPath.toStdString()));
  footer.identifier = line.size() <= 20 ? QStringLiteral("NO PROJECT ID")
                                        : QStringLiteral("PROJECT ID = ") + line.mid(20, 50).trimmed();
  return footer;
}

void DrawFooter(const ResultGraphModel& model, Canvas& canvas, int graphnum) {
  const auto footer = ReadFooter(model.outFileName);
  // In this case the canvas keeps the scale it had.
  if (!footer) return;
  canvas.SetScale(0, 0, 100, 200);
  canvas.SetForeColor(StyleColor(model.style, 1));
  // An identifier of 13 characters starts at 40, and each further character moves the start left
  // by half a unit: 33 characters start at 30.
  canvas.SetCurrentX(footer->X());
  canvas.SetCurrentY(177);
  canvas.Print(footer->Line());
  if (graphnum == 8) {
    canvas.SetForeColor(StyleColor(model.style, 1));
    canvas.SetCurrentX(39);
    canvas.SetCurrentY(188);
    canvas.Print(QStringLiteral("* Note: Plot assumes low tailwater."));
  }
}

}  // namespace quelda
