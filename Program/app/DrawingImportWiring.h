#pragma once

namespace Vorn {

// installDrawingImportServices: joins the drawing import to the import
// framework, so that File > Import offers DWG and DXF files and applies the
// worker's drawing to the document. Called by the main window at start-up.
void installDrawingImportServices();

} // namespace Vorn
