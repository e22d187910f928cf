#pragma once

#include <QAbstractListModel>
#include <QQuaternion>
#include <QSet>
#include <QString>
#include <QVector3D>

#include <vector>

namespace Vorn {

// MeshModelRow: one converted model (or one part mesh of it) that the scene
// loads: what to load, where, and whether it is drawn as selected.
struct MeshModelRow
{
    QString url;
    QVector3D position;
    QQuaternion rotation;
    QVector3D scale;
    QString objectId;
    bool selected = false;

    // key: the row's identity: object id, a line feed, url.
    [[nodiscard]] QString key() const { return objectId + QLatin1Char('\n') + url; }
    // sameTransform: all ten floats equal (a NaN never is).
    [[nodiscard]] bool sameTransform(const MeshModelRow &other) const;
};

// MeshModelList: the list model through which the 3D scene shows converted
// models. setRows never resets: it turns the difference into runs of removes
// and inserts and single-row changes, so a delegate whose row survives keeps
// its loaded model. GUI thread only.
class MeshModelList : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Roles {
        UrlRole = Qt::UserRole + 1,
        PositionRole,
        RotationRole,
        ScaleRole,
        ObjectIdRole,
        SelectedRole,
    };

    explicit MeshModelList(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setRows(const std::vector<MeshModelRow> &newRows);
    void setSelectedIds(const QSet<QString> &ids);
    [[nodiscard]] const std::vector<MeshModelRow> &rows() const { return m_rows; }

private:
    std::vector<MeshModelRow> m_rows;
};

} // namespace Vorn
