#pragma once

#include "ui/kit/ThemedDialog.h"

#include <glm/vec3.hpp>

class QComboBox;

namespace Vorn {

class Vec3Editor;

// TransformDialog: the Transform command's choice of operation (Translate,
// Rotate, Scale), space (World: the selection as one group about a shared
// pivot; Local: each object about its own origin) and three values. It
// changes nothing itself; the main window hands its results to the transform
// tool, which makes the undoable step. Every opening starts at Translate,
// World and zero values.
class TransformDialog : public ThemedDialog
{
    Q_OBJECT

public:
    TransformDialog(int selectedCount, QWidget *parent = nullptr);

    // 0 Translate, 1 Rotate, 2 Scale.
    int mode() const;
    bool isWorld() const;
    // Translations in scene units, rotations in degrees, scale factors.
    glm::dvec3 values() const;

    QComboBox *operationBox() const { return m_operation; }
    QComboBox *spaceBox() const { return m_space; }
    Vec3Editor *valuesEditor() const { return m_values; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void updateForMode();

    QComboBox *m_operation = nullptr;
    QComboBox *m_space = nullptr;
    Vec3Editor *m_values = nullptr;
};

} // namespace Vorn
