// The geologic materials graph of one auxiliary spillway, without a widget:
// the loader reads the spillway being edited (the project's
// activeSpillwayIndex): its analysis type from the input store, its surface
// profile and valley floor from its record, its materials from the
// project's material records, checks it and orders the outlines; the view paints the surface
// profile and the materials as filled layers, each from its outline down,
// with frame, tics, captions and the valley floor mark over them; the legend
// is drawn on two canvases (the legend page and the small legend on the
// graph).
//
// Colours: graph colour 13 + k for the k-th listed material (the table ends
// at 109, so a 97th material cannot be drawn: the draw reports "Subscript
// out of range"), 109 for the profile and the area between it and the
// uppermost material, 1 for texts, frame and the valley floor mark.
//
// The loader never writes the project. Points of the profile and of every
// material are packed in their order (a blank entry leaves no gap); a
// number is read in the C locale whatever the user's locale.
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "plot/material_layers.h"
#include "plot/plot_view.h"

namespace quelda {

class Project;

inline const QString kDataCheckTitle = QStringLiteral("Data Check");

struct MaterialGraphData {
  bool integrity = false;   // the spillway's analysis type is Integrity
  int n = 0;                // materials drawn (0 for another analysis type)
  LayerTable layers;        // outlines 1..n materials, n + 1 the profile
  std::vector<QString> labels;  // legend rows, in the listed order
  QString valleyFloor;      // the valley floor elevation text
  QString caption;          // the window's caption
};

struct MaterialGraphLoad {
  std::optional<MaterialGraphData> data;
  QString message;  // the "Data Check" text when the data were refused
};

MaterialGraphLoad LoadMaterialGraph(const Project& project);

class MaterialGraphView : public PlotView {
 public:
  MaterialGraphView();
  void Set(MaterialGraphData data);
  const MaterialGraphData& data() const { return data_; }
  bool FindMinMax() override;

 protected:
  void DrawGraph(Canvas& canvas, const GraphStyle& style) const override;
  void DrawLabel(Canvas& canvas, const GraphStyle& style) const override;

 private:
  MaterialGraphData data_;
};

// The legend page (scale 120 x 125, title "Legend") and the small legend
// (scale 120 x (5 n + 11), no heading): a swatch and a label per material,
// then the " Fill" row in colour 109. The page holds 20 rows a column,
// columns 23 apart.
void DrawMaterialLegend(Canvas& page, Canvas& small, const std::vector<QString>& labels,
                        const GraphStyle& style);

}  // namespace quelda
