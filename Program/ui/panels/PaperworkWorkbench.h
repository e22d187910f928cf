#pragma once

#include "ui/panels/Workbench.h"

namespace Vorn {

// PaperworkWorkbench: the tools of Paperwork mode in the sets "General",
// "Drawing", "Designer Controls" (without Boolean 3D) and "Paperwork" (with
// the Title Block tool).
class PaperworkWorkbench : public Workbench
{
    Q_OBJECT

public:
    explicit PaperworkWorkbench(QObject *parent = nullptr);

    QString name() const override { return QStringLiteral("Paperwork"); }
    void activate(QMainWindow *) override {}
    void deactivate(QMainWindow *) override {}
};

} // namespace Vorn
