#pragma once

#include "io/DwgImporter.h"
#include "io/Importer.h"

#include <functional>

namespace Vorn {

class Document;
class DocumentAssetStore;

// DwgDrawingApply: turns a worker's drawing into layers, blocks, entities and
// layouts of the document in one undo step "Import DWG", with scale scene
// units per drawing unit, and returns its notes. The drawing exchange
// installs it at start-up; until it does, drawings cannot be imported.
using DwgDrawingApply = std::function<QStringList(const DwgImporter::WorkerResult &drawing, Document *document,
                                                  double scale, DocumentAssetStore *store, bool compress)>;
void installDwgDrawingApply(DwgDrawingApply apply);
[[nodiscard]] const DwgDrawingApply &dwgDrawingApply();

// DwgImportSource: the importer of DWG and DXF drawings. Read runs the import
// worker beside the application on a pool thread and describes the drawing;
// the options choose the unit of a drawing without one and the compressed
// object import; apply hands the drawing to the installed drawing apply.
class DwgImportSource : public Importer
{
public:
    explicit DwgImportSource(bool compressDefault);

    QString title() const override;
    QString fileFilter() const override;
    QString settingsKey() const override;
    ImportReport read(const QString &path, const ImportContext &context) override;
    QList<ImportOption> options(const ImportReport &report) const override;
    ImportOutcome apply(const ImportReport &report, const ImportOptionValues &values,
                        const ImportContext &context) override;
    bool readsOnGuiThread() const override { return false; }
    bool needsSavedDocument() const override { return false; }

private:
    bool m_compressDefault = false;
    DwgImporter::WorkerResult m_scan;
};

} // namespace Vorn
