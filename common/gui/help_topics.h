// The help topics the program's windows open, all in one list. A topic is a
// page of the installation's help folder named as the windows pass it to
// `ShowHelpTopic`: "html\X.htm" for a page of help/html, "X.htm" for one of
// help itself. Every window names its topic through these constants, so
// `kHelpTopics` is the whole set of pages the program can ask for; the help
// tests check that each one is shipped and linked from the contents page.
#pragma once

namespace quelda {

// Project dialogs (help/).
inline constexpr char kHelpNewProject[] = "New Project.htm";
inline constexpr char kHelpOpenProject[] = "Open Project.htm";
inline constexpr char kHelpDeleteProject[] = "Delete Project.htm";

// Contents and general pages.
inline constexpr char kHelpContents[] = "html\\Contents.htm";
inline constexpr char kHelpIntroduction[] = "html\\Introduction.htm";

// Input screens and their graphs.
inline constexpr char kHelpProjectInformation[] = "html\\ProjectInformation.htm";
inline constexpr char kHelpModelProperties[] = "html\\ModelProperties.htm";
inline constexpr char kHelpDamSurfaceDescription[] = "html\\DamSurfaceDescription.htm";
inline constexpr char kHelpStructureTable[] = "html\\StructureTable.htm";
inline constexpr char kHelpHydrographDataTable[] = "html\\HydrographDataTable.htm";
inline constexpr char kHelpPrincipalSpillwayType[] = "html\\PrincipalSpillwayType.htm";
inline constexpr char kHelpSingleStageInletCircularConduit[] = "html\\SingleStageInletCircularConduit.htm";
inline constexpr char kHelpSingleStageInletRectangularConduit[] = "html\\SingleStageInletRectangularConduit.htm";
inline constexpr char kHelpTwoStageInletCircularConduit[] = "html\\TwoStageInletCircularConduit.htm";
inline constexpr char kHelpTwoStageInletRectangularConduit[] = "html\\TwoStageInletRectangularConduit.htm";
inline constexpr char kHelpHoodInletCircularConduit[] = "html\\HoodInletCircularConduit.htm";
inline constexpr char kHelpTailwaterRatingTable[] = "html\\TailwaterRatingTable.htm";
inline constexpr char kHelpAuxiliarySpillways[] = "html\\AuxiliarySpillways.htm";
inline constexpr char kHelpAuxiliarySpillway[] = "html\\AuxiliarySpillway.htm";
inline constexpr char kHelpAuxiliarySpillwayRatingTable[] = "html\\AuxiliarySpillwayRatingTable.htm";
inline constexpr char kHelpHeadcutModelSelection[] = "html\\SelectionScreen.htm";

// Run results: summary tables, fields, graphs and the text windows.
inline constexpr char kHelpSummaryTable[] = "html\\Summary Table Interface.htm";
inline constexpr char kHelpAuxSummaryTable[] = "html\\Aux Summary Table Interface.htm";
inline constexpr char kHelpSummaryFields[] = "html\\Summary Fields.htm";
inline constexpr char kHelpSummaryGraphics[] = "html\\Summary Graphics Screen.htm";
inline constexpr char kHelpSummarySelections[] = "html\\Selections Screen.htm";
inline constexpr char kHelpSpillwayGraphs[] = "html\\View Graphs.htm";
inline constexpr char kHelpTextEditor[] = "html\\Text Editor.htm";
inline constexpr char kHelpTextEditorMenus[] = "html\\Edit Menu(Text).htm";

inline constexpr const char* kHelpTopics[] = {
    kHelpNewProject,
    kHelpOpenProject,
    kHelpDeleteProject,
    kHelpContents,
    kHelpIntroduction,
    kHelpProjectInformation,
    kHelpModelProperties,
    kHelpDamSurfaceDescription,
    kHelpStructureTable,
    kHelpHydrographDataTable,
    kHelpPrincipalSpillwayType,
    kHelpSingleStageInletCircularConduit,
    kHelpSingleStageInletRectangularConduit,
    kHelpTwoStageInletCircularConduit,
    kHelpTwoStageInletRectangularConduit,
    kHelpHoodInletCircularConduit,
    kHelpTailwaterRatingTable,
    kHelpAuxiliarySpillways,
    kHelpAuxiliarySpillway,
    kHelpAuxiliarySpillwayRatingTable,
    kHelpHeadcutModelSelection,
    kHelpSummaryTable,
    kHelpAuxSummaryTable,
    kHelpSummaryFields,
    kHelpSummaryGraphics,
    kHelpSummarySelections,
    kHelpSpillwayGraphs,
    kHelpTextEditor,
    kHelpTextEditorMenus,
};

}  // namespace quelda
