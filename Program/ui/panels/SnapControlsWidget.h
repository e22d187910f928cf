#pragma once

#include <QWidget>

class QCheckBox;

namespace Vorn {

struct SnapSettings;

// SnapControlsWidget: the snapping switches of a canvas: the master switch and
// the kinds (end points, intersections, mid points, on line, axis extensions),
// the kinds enabled only while snapping is on. It edits the record it is bound
// to in place and announces every change.
class SnapControlsWidget : public QWidget
{
    Q_OBJECT

public:
    explicit SnapControlsWidget(QWidget *parent = nullptr);

    // Binds the widget to a record (null: nothing to show) and shows its values.
    void setSettings(SnapSettings *settings);
    SnapSettings *settings() const { return m_settings; }
    QCheckBox *masterSwitch() const { return m_master; }

Q_SIGNALS:
    void snapSettingsChanged();

private:
    void showValues();
    void takeValues();

    SnapSettings *m_settings = nullptr;
    QCheckBox *m_master = nullptr;
    QCheckBox *m_endpoints = nullptr;
    QCheckBox *m_intersections = nullptr;
    QCheckBox *m_midpoints = nullptr;
    QCheckBox *m_onLine = nullptr;
    QCheckBox *m_axis = nullptr;
    bool m_showing = false;
};

} // namespace Vorn
