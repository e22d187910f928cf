#pragma once

#include "io/Importer.h"

#include <memory>

namespace Vorn {

struct MvrScan;

// MvrImportSource: the importer of My Virtual Rig scenes. `read` (worker
// thread) opens the archive, reads the scene description and scans its
// fixture types and models into the importer's own scan; the GUI-thread
// steps count what the drawing already holds, offer the options and apply
// the scan in one undo step "Import MVR". Each read starts from a new scan.
class MvrImportSource : public Importer
{
public:
    MvrImportSource();
    ~MvrImportSource() override;

    QString title() const override;
    QString fileFilter() const override;
    QString settingsKey() const override;
    ImportReport read(const QString &path, const ImportContext &context) override;
    void prepareReview(ImportReport &report, const ImportContext &context) override;
    QList<ImportOption> options(const ImportReport &report) const override;
    ImportOutcome apply(const ImportReport &report, const ImportOptionValues &values,
                        const ImportContext &context) override;
    bool readsOnGuiThread() const override { return false; }
    bool needsSavedDocument() const override { return true; }

    const MvrScan &scan() const { return *m_scan; }

private:
    std::unique_ptr<MvrScan> m_scan;
};

// defaultImportOptionValues: what the review would return untouched, for
// imports without a dialog.
ImportOptionValues defaultImportOptionValues(const QList<ImportOption> &options);

} // namespace Vorn
