#pragma once

#include "ui/panels/Workbench.h"

namespace Vorn {

// DesignWorkbench: the tools of Design mode in the sets "General", "Drawing",
// "Designer Controls", "Paperwork", "3D", "Event Building" (lighting, rigging,
// audio, video and staging) and "Scripts" (where scripts add their tools).
class DesignWorkbench : public Workbench
{
    Q_OBJECT

public:
    explicit DesignWorkbench(QObject *parent = nullptr);

    QString name() const override { return QStringLiteral("Design"); }
    void activate(QMainWindow *) override {}
    void deactivate(QMainWindow *) override {}
};

} // namespace Vorn
