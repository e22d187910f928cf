import QtQuick

// The Set Origin tool's panel: the two modes, the five anchors on the
// target's box, and the hint that a click on the model picks the point.
// Shown while the tool is active; each control is named for the checks.
Rectangle {
    id: panel
    property var host: null
    objectName: "originToolPanel"
    width: column.implicitWidth + 20
    height: column.implicitHeight + 16
    radius: 6
    color: Qt.rgba(40 / 255, 40 / 255, 40 / 255, 230 / 255)
    border.color: Qt.rgba(1, 1, 1, 50 / 255)

    function preset(index) {
        if (host)
            host.applyOriginPreset(index)
    }

    component PanelButton: Rectangle {
        id: button
        property string label
        property bool checked: false
        signal activated()
        width: buttonText.implicitWidth + 16
        height: buttonText.implicitHeight + 6
        radius: 4
        color: checked ? "#4682ff" : Qt.rgba(1, 1, 1, buttonArea.containsMouse ? 40 / 255 : 20 / 255)
        border.color: Qt.rgba(1, 1, 1, 50 / 255)
        Text { id: buttonText; anchors.centerIn: parent; text: button.label; color: "#eeeeee" }
        MouseArea {
            id: buttonArea
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: button.activated()
        }
    }

    Column {
        id: column
        anchors.centerIn: parent
        spacing: 6
        Text { text: qsTr("Set Origin"); color: "#eeeeee"; font.bold: true }
        Row {
            spacing: 6
            PanelButton {
                objectName: "originModePivot"
                label: qsTr("Move pivot")
                checked: panel.host ? panel.host.originMode === 0 : false
                onActivated: if (panel.host) panel.host.setOriginMode(0)
            }
            PanelButton {
                objectName: "originModeMesh"
                label: qsTr("Move mesh")
                checked: panel.host ? panel.host.originMode === 1 : false
                onActivated: if (panel.host) panel.host.setOriginMode(1)
            }
        }
        Text { text: qsTr("Origin to:"); color: "#cccccc" }
        Row {
            spacing: 6
            PanelButton { objectName: "originPreset0"; label: qsTr("Center"); onActivated: panel.preset(0) }
            PanelButton { objectName: "originPreset1"; label: qsTr("Base"); onActivated: panel.preset(1) }
            PanelButton { objectName: "originPreset2"; label: qsTr("Top"); onActivated: panel.preset(2) }
            PanelButton { objectName: "originPreset3"; label: qsTr("Min"); onActivated: panel.preset(3) }
            PanelButton { objectName: "originPreset4"; label: qsTr("Max"); onActivated: panel.preset(4) }
        }
        Text { text: qsTr("\u2026or click the model"); color: "#cccccc" }
    }
}
