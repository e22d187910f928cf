#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <vector>

class QMainWindow;

namespace Vorn {

class ToolSet;

// Workbench: the tools of one of the application's two modes, as an ordered
// list of tool sets it builds once and owns for its whole life. The main
// window makes one workbench current and hands its tool sets to the panels.
class Workbench : public QObject
{
    Q_OBJECT

public:
    explicit Workbench(QObject *parent = nullptr);
    ~Workbench() override;

    virtual QString name() const = 0;
    // The tool sets in order (a new list each call).
    virtual QList<ToolSet *> toolSets() const;
    // Called with the main window when the workbench becomes (stops being)
    // current; neither workbench does anything there.
    virtual void activate(QMainWindow *window) = 0;
    virtual void deactivate(QMainWindow *window) = 0;

protected:
    // Appends a new tool set with the workbench as parent.
    ToolSet *addToolSet(const QString &name);

    std::vector<ToolSet *> m_toolSets;
};

} // namespace Vorn
