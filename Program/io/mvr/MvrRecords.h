#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <glm/mat4x4.hpp>

#include <vector>

namespace Vorn {

// A placement as MVR writes it: the images of the local axes and the origin
// (millimetres, MVR's y axis) in the parent's coordinates.
struct MvrMatrix
{
    double u[3] = {1, 0, 0};
    double v[3] = {0, 1, 0};
    double w[3] = {0, 0, 1};
    double o[3] = {0, 0, 0};

    static MvrMatrix identity() { return {}; }
    static bool isIdentity(const MvrMatrix &m, double eps);
    static bool isRotatedOrScaled(const MvrMatrix &m, double eps);
    static bool isMirrored(const MvrMatrix &m);
    static MvrMatrix compose(const MvrMatrix &parent, const MvrMatrix &child);
    static MvrMatrix inverted(const MvrMatrix &m);
    static glm::dmat4 toMat4(const MvrMatrix &m);
    static MvrMatrix fromMat4(const glm::dmat4 &d);

    bool operator==(const MvrMatrix &other) const = default;
};

// An object's placement in document terms: scene units, radians, scales.
struct MvrPlacement
{
    double location[3] = {0, 0, 0};
    double rotation[3] = {0, 0, 0};
    double scale[3] = {1, 1, 1};
};

struct MvrAddress
{
    qint32 breakIndex = 0;
    qint32 address = 0;
    bool operator==(const MvrAddress &) const = default;
};

struct MvrNetwork
{
    QString interfaceName;
    QString ipv4;
    QString subnetMask;
    QString ipv6;
    QString hostname;
    bool dhcp = false;
    bool operator==(const MvrNetwork &) const = default;
};

struct MvrGeometryRef
{
    qint32 kind = 0; // 0 a model file (Geometry3D), 1 a symbol instance
    QString fileName;
    QString symdef;
    QString uuid;
    MvrMatrix matrix;
    bool operator==(const MvrGeometryRef &) const = default;
};

struct MvrColor
{
    double x = 0;
    double y = 0;
    double Y = 0;
    bool operator==(const MvrColor &) const = default;
};

struct MvrObject
{
    enum Kind : qint32 {
        SceneObject = 0,
        GroupObject = 1,
        FocusPoint = 2,
        Fixture = 3,
        Truss = 4,
        Support = 5,
        VideoScreen = 6,
        Projector = 7,
    };
    static constexpr int kindCount = 8;

    Kind kind = SceneObject;
    QString uuid;
    QString name;
    QString multipatch;
    MvrMatrix matrix;
    bool hasMatrix = false;
    QString classing;
    QString gdtfSpec;
    QString gdtfMode;
    QString fixtureId;
    qint32 fixtureIdNumeric = 0;
    bool hasUnitNumber = false;
    qint32 unitNumber = 0;
    bool hasCustomIdType = false;
    qint32 customIdType = 0;
    bool hasCustomId = false;
    qint32 customId = 0;
    bool hasCastShadow = false;
    bool castShadow = false;
    QList<MvrAddress> addresses;
    QList<MvrNetwork> networks;
    QString focus;
    QString position;
    QString function;
    QString childPosition;
    bool hasColor = false;
    MvrColor color;
    QString gobo;
    double goboRotation = 0;
    bool hasChainLength = false;
    double chainLength = 0;
    bool hasDmxInvertPan = false;
    bool dmxInvertPan = false;
    bool hasDmxInvertTilt = false;
    bool dmxInvertTilt = false;
    bool hasGeometries = false;
    QList<MvrGeometryRef> geometries;
    std::vector<MvrObject> children;
    QString extraXml;

    bool operator==(const MvrObject &) const = default;
};

struct MvrAuxEntry
{
    QString uuid;
    QString name;
    bool operator==(const MvrAuxEntry &) const = default;
};

struct MvrSymdef
{
    QString uuid;
    QString name;
    QList<MvrGeometryRef> geometries;
    bool operator==(const MvrSymdef &) const = default;
};

struct MvrLayer
{
    QString uuid;
    QString name;
    double height = 0;
    bool matrixIgnored = false;
    std::vector<MvrObject> objects;
    bool operator==(const MvrLayer &) const = default;
};

struct MvrScene
{
    qint32 verMajor = 1;
    qint32 verMinor = 6;
    QString provider;
    QString providerVersion;
    QList<MvrLayer> layers;
    QList<MvrAuxEntry> classes;
    QList<MvrAuxEntry> positions;
    QList<MvrSymdef> symdefs;
    QByteArray ownUserData;
    QHash<QString, qint32> droppedCounts;
    qint32 multiAddressObjects = 0;
    qint32 unreadableMatrices = 0;
};

// Document placement (scene units of 0.1 mm, plan y axis) to and from MVR.
glm::dmat4 fromMvrMatrix(const MvrMatrix &m);
MvrMatrix toMvrMatrix(const glm::dmat4 &d);
MvrPlacement decomposeMvrMatrix(const MvrMatrix &m);

} // namespace Vorn
