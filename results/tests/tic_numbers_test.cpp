// Axis numbers stand at their own tics on the result graphs, measured with
// the font the number is printed in, on two picture sizes and in two fonts.
#include <gtest/gtest.h>

#include <cmath>

#include "common/gui/tests/measured_canvas.h"
#include "common/gui/tests/qt_app.h"
#include "results/graph_primitives.h"
#include "results/result_graph_model.h"

using namespace quelda;
using namespace quelda::test;

TEST(TicNumbers, ResultGraphAxes) {
  test::App();
  for (const Look& look : Looks()) {
    MeasuredCanvas c(look.pixels, look.font);
    ResultGraphModel m;
    m.frames.series = {{{0, 5, 11.3f}, {2, 40, 17}, "s"}};  // hours 0-12, cfs
    m.frames.frame = {0, 11.3, 2, 40};
    float ix = 0, iy = 0;
    DrawAxis(m, ix, iy, c);
    DrawTic(m, ix, iy, c);
    const PlotFrame f = m.frames.frame;
    ExpectNumbersOnTics(c, LinearTics(f.yMin, f.yMax), f.xMin, TicCount(f.xMin, f.xMax, ix),
                        TicCount(f.yMin, f.yMax, iy), Where("result", look));
  }
}
