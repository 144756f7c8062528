/*
 * Shows the serial port's current settings in a modeless dialog, lets the user change them and the
 * device each Com number opens, and applies them on OK. The constructor builds every widget, fills
 * them from PortPreferences::selectionFor and only then connects the port picker to fillDevice.
 * fillDeviceList lists the devices found in a tree whose rows carry a stored device form, and
 * chooseListedDevice copies that form into the editable device box. onOk writes the device mapping
 * into the DeviceMap first, then hands the picked indexes to PortPreferences::applyChoices and,
 * only if that succeeds, stores the map and the reconnect flag.
 */
#include "ui/shell/PortDialog.h"
#include "core/base/AppSettings.h"
#include "core/port/AdapterWatcher.h"
#include "core/port/DeviceMap.h"
#include "core/port/PortPreferences.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Builds a fixed pick list; the row index, not the text, is what passes to and from
// PortPreferences, so the item order must match the indexes it uses.
QComboBox* pickList(const QString& name, const QStringList& items, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->addItems(items);
    return box;
}
} // namespace

PortDialog::PortDialog(SerialPort& port, AppState& state, UserPrompts& prompts, DeviceMap& devices, QWidget* parent)
    : QDialog(parent), m_port(port), m_state(state), m_prompts(prompts), m_devices(devices)
{
    setObjectName(QStringLiteral("frmProperties"));
    setWindowTitle(QStringLiteral("CommPort Properties"));
    // Deleted on close, so Cancel, OK and the title bar's close button all end the dialog;
    // settings change only through onOk.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);

    // One entry per Com number from kFirstPort to kLastPort; fillDevice and onOk turn a row index
    // back into a Com number by adding one, so row 0 is taken as Com1.
    QStringList ports;
    for (int n = SerialPort::kFirstPort; n <= SerialPort::kLastPort; ++n)
        ports.append(QStringLiteral("Com%1").arg(n));
    cboPort = pickList(QStringLiteral("cboPort"), ports, this);
    cboSpeed = pickList(QStringLiteral("cboSpeed"), PortPreferences::kSpeeds, this);
    cboDataBits = pickList(QStringLiteral("cboDataBits"), PortPreferences::kDataBits, this);
    cboParity = pickList(QStringLiteral("cboParity"), PortPreferences::kParities, this);
    cboStopBits = pickList(QStringLiteral("cboStopBits"), PortPreferences::kStopBits, this);
    cboDevice = new QComboBox(this);
    cboDevice->setObjectName(QStringLiteral("cboDevice"));
    // Editable: the text may be a typed path, a stored form copied from the device list, or empty,
    // and onOk passes whatever currentText holds.
    cboDevice->setEditable(true);
    cboDevice->setMinimumContentsLength(18);
    cboDevice->setToolTip(QStringLiteral("The device this Com number opens on this computer. Leave it empty to "
                                         "use the n-th detected device."));

    lstDevices = new QTreeWidget(this);
    lstDevices->setObjectName(QStringLiteral("lstDevices"));
    lstDevices->setRootIsDecorated(false);
    lstDevices->setHeaderLabels({QStringLiteral("Com"), QStringLiteral("Device"), QStringLiteral("Description"),
                                 QStringLiteral("Manufacturer"), QStringLiteral("Serial number"),
                                 QStringLiteral("USB id")});
    lstDevices->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    lstDevices->setMinimumWidth(640);
    lstDevices->setToolTip(
        QStringLiteral("Choose a device for the Com number above. A USB adapter is remembered by its "
                       "identity, so the Com number follows it to whatever /dev name it gets."));
    // Both signals lead to the same slot, so a single click and an activation (Enter or
    // double-click) each copy the row into cboDevice.
    connect(lstDevices, &QTreeWidget::itemActivated, this, &PortDialog::chooseListedDevice);
    connect(lstDevices, &QTreeWidget::itemClicked, this, &PortDialog::chooseListedDevice);
    cmdRefresh = new QPushButton(QStringLiteral("&Look again"), this);
    cmdRefresh->setObjectName(QStringLiteral("cmdRefresh"));
    // Refills the tree and then the device box, whose drop-down items come from the same
    // detection, so both show the devices present now.
    connect(cmdRefresh, &QPushButton::clicked, this, [this] {
        fillDeviceList();
        fillDevice();
    });
    chkAutoReconnect = new QCheckBox(QStringLiteral("&Reconnect by itself when the adapter is back"), this);
    chkAutoReconnect->setObjectName(QStringLiteral("chkAutoReconnect"));
    chkAutoReconnect->setToolTip(QStringLiteral("After a pulled cable, connect again as soon as the same adapter is "
                                                "plugged in. Off: the window says it is back and Space connects."));
    // Starts from the stored AutoReconnect setting; the box's state is written back only by onOk.
    chkAutoReconnect->setChecked(AdapterWatcher::autoReconnect(*openAppSettings()));
    auto* fraDevices = new QGroupBox(QStringLiteral("Serial devices found"), this);
    fraDevices->setObjectName(QStringLiteral("fraDevices"));
    auto* devicesLayout = new QVBoxLayout(fraDevices);
    devicesLayout->addWidget(lstDevices);
    auto* devicesButtons = new QHBoxLayout;
    devicesButtons->addWidget(cmdRefresh);
    devicesButtons->addStretch();
    devicesButtons->addWidget(chkAutoReconnect);
    devicesLayout->addLayout(devicesButtons);

    auto* fraPort = new QGroupBox(QStringLiteral("Port:"), this);
    fraPort->setObjectName(QStringLiteral("fraPort"));
    auto* portForm = new QFormLayout(fraPort);
    portForm->addRow(cboPort);
    portForm->addRow(QStringLiteral("Device:"), cboDevice);

    auto* fraSpeed = new QGroupBox(QStringLiteral("Maximum Speed"), this);
    fraSpeed->setObjectName(QStringLiteral("fraSpeed"));
    (new QVBoxLayout(fraSpeed))->addWidget(cboSpeed);

    auto* fraPrefs = new QGroupBox(QStringLiteral("Connection Preferences"), this);
    fraPrefs->setObjectName(QStringLiteral("fraPrefs"));
    auto* prefs = new QFormLayout(fraPrefs);
    prefs->addRow(QStringLiteral("Data Bits:"), cboDataBits);
    prefs->addRow(QStringLiteral("Parity:"), cboParity);
    prefs->addRow(QStringLiteral("Stop Bits:"), cboStopBits);

    auto* fraFlow = new QGroupBox(QStringLiteral("&Flow Control"), this);
    fraFlow->setObjectName(QStringLiteral("fraFlow"));
    auto* flowLayout = new QVBoxLayout(fraFlow);
    const QStringList flowCaptions{QStringLiteral("None"), QStringLiteral("Xon/Xoff"), QStringLiteral("RTS"),
                                   QStringLiteral("Xon/RTS")};
    for (int i = 0; i < 4; ++i) {
        optFlow[size_t(i)] = new QRadioButton(flowCaptions[i], fraFlow);
        optFlow[size_t(i)]->setObjectName(QStringLiteral("optFlow_%1").arg(i));
        flowLayout->addWidget(optFlow[size_t(i)]);
        // toggled also fires for the button being switched off, so only the button being switched
        // on records its index.
        connect(optFlow[size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                m_flowChoice = i;
        });
    }

    auto* fraEcho = new QGroupBox(QStringLiteral("&Echo"), this);
    fraEcho->setObjectName(QStringLiteral("fraEcho"));
    auto* echoLayout = new QHBoxLayout(fraEcho);
    const QStringList echoCaptions{QStringLiteral("Off"), QStringLiteral("On")};
    for (int i = 0; i < 2; ++i) {
        optEcho[size_t(i)] = new QRadioButton(echoCaptions[i], fraEcho);
        optEcho[size_t(i)]->setObjectName(QStringLiteral("optEcho_%1").arg(i));
        echoLayout->addWidget(optEcho[size_t(i)]);
    }
    // Only the On button is watched: both buttons share a parent and are auto-exclusive, so
    // picking Off unchecks On and sends toggled(false).
    connect(optEcho[1], &QRadioButton::toggled, this, [this](bool on) { m_echoChoice = on; });

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(cmdOK, &QPushButton::clicked, this, &PortDialog::onOk);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::close);

    auto* left = new QVBoxLayout;
    left->addWidget(fraPort);
    left->addWidget(fraSpeed);
    left->addWidget(fraPrefs);
    auto* right = new QVBoxLayout;
    right->addWidget(fraFlow);
    right->addWidget(fraEcho);
    right->addStretch();
    right->addWidget(cmdOK);
    right->addWidget(cmdCancel);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);
    auto* top = new QVBoxLayout(this);
    top->addLayout(columns);
    top->addWidget(fraDevices);

    // What the port holds now.
    const PortPreferences::Selection sel = PortPreferences::selectionFor(m_port, m_state.EchoEnabled);
    cboPort->setCurrentIndex(sel.port);
    cboSpeed->setCurrentIndex(sel.speed);
    cboParity->setCurrentIndex(sel.parity);
    cboDataBits->setCurrentIndex(sel.dataBits);
    cboStopBits->setCurrentIndex(sel.stopBits);
    // A flow value outside 0..3 checks no button, but m_flowChoice still keeps it, so OK hands the
    // same value back unless the user picks a button.
    if (sel.flow >= 0 && sel.flow < 4)
        optFlow[size_t(sel.flow)]->setChecked(true);
    m_flowChoice = sel.flow;
    optEcho[sel.echo ? 1 : 0]->setChecked(true);
    // Also set directly because with echo off, checking Off sends no signal from On, which was
    // already unchecked.
    m_echoChoice = sel.echo;
    fillDeviceList();
    fillDevice();
    // Connected only after the initial selection and the explicit fillDevice call, so setting the
    // port index above does not refill the device box before the tree exists.
    connect(cboPort, &QComboBox::currentIndexChanged, this, &PortDialog::fillDevice);

    adjustSize();
    // Centred on the available area of the dialog's own screen, after adjustSize has given it its
    // final size.
    if (QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

void PortDialog::fillDeviceList()
{
    // Rebuilt from scratch on each call; every row keeps, in column 0's UserRole, the stored form
    // that chooseListedDevice copies into cboDevice.
    lstDevices->clear();
    auto addRow = [this](const QStringList& columns, const QString& stored) {
        auto* item = new QTreeWidgetItem(lstDevices, columns);
        item->setData(0, Qt::UserRole, stored);
        // Rows without a stored form (the simulated dash) cannot be selected, and
        // chooseListedDevice ignores them.
        if (stored.isEmpty())
            item->setFlags(item->flags() & ~Qt::ItemIsSelectable);
    };
    // The simulated dash of a demo run holds its Com numbers for this run only.
    for (int com = SerialPort::kFirstPort; com <= SerialPort::kLastPort; ++com)
        if (m_devices.isOverridden(com))
            addRow({QStringLiteral("Com%1").arg(com), m_devices.pathFor(com),
                    QStringLiteral("the simulated dash (this run only)")},
                   QString());
    // One row per listed device; its Com column joins every Com number mapped to it, for example
    // "Com1, Com3".
    for (const DeviceMap::Listed& row : m_devices.listing()) {
        QStringList coms;
        for (int com : row.coms)
            coms.append(QStringLiteral("Com%1").arg(com));
        const SerialDeviceInfo& d = row.info;
        addRow({coms.join(QStringLiteral(", ")), d.path, d.description, d.manufacturer, d.serialNumber, d.usbId()},
               d.storedForm());
    }
    // An empty tree gets one placeholder row that spans all columns and takes no interaction; its
    // UserRole is empty, so even an activation of it changes nothing.
    if (lstDevices->topLevelItemCount() == 0) {
        auto* none =
            new QTreeWidgetItem(lstDevices, {QString(), QStringLiteral("(no serial device found: plug in the adapter "
                                                                       "and press Look again)")});
        none->setFlags(Qt::NoItemFlags);
        none->setFirstColumnSpanned(true);
    }
}

void PortDialog::chooseListedDevice(QTreeWidgetItem* item)
{
    // A null item, a row without a stored form, or a disabled box (the chosen Com number belongs
    // to the simulated dash) leaves cboDevice as it is.
    const QString stored = item ? item->data(0, Qt::UserRole).toString() : QString();
    if (stored.isEmpty() || !cboDevice->isEnabled())
        return;
    // Sets the edit text rather than a current item, so onOk's currentText picks up exactly this
    // form.
    cboDevice->setEditText(stored);
}

void PortDialog::fillDevice()
{
    // Row index to Com number: row 0 is Com1, row 3 is Com4.
    const int com = cboPort->currentIndex() + 1;
    cboDevice->clear();
    // A demo run's simulated dash is not the user's to change; the stored entry stays as it is.
    const bool simulated = m_devices.isOverridden(com);
    cboDevice->setEnabled(!simulated);
    if (simulated) {
        cboDevice->setEditText(QString());
        cboDevice->lineEdit()->setPlaceholderText(QStringLiteral("simulated dash"));
        return;
    }
    // The drop-down offers each detected device's stored form, while the field itself shows only
    // the explicit mapping, which may be empty.
    for (const SerialDeviceInfo& d : m_devices.detected())
        cboDevice->addItem(d.storedForm());
    cboDevice->setEditText(m_devices.explicitPath(com));
    const QString now = m_devices.pathFor(com);
    // The placeholder shows the path this Com number opens now, which is what an empty field falls
    // back to; with no device at all it says so.
    cboDevice->lineEdit()->setPlaceholderText(now.isEmpty() ? QStringLiteral("(no device found)") : now);
}

void PortDialog::onOk()
{
    PortPreferences::Choices c;
    // Indexes, not texts, are handed over; PortPreferences interprets them and reports whether
    // they could be applied.
    c.port = cboPort->currentIndex();
    c.speed = cboSpeed->currentIndex();
    c.parity = cboParity->currentIndex();
    c.dataBits = cboDataBits->currentIndex();
    c.stopBits = cboStopBits->currentIndex();
    c.flow = m_flowChoice;
    c.echo = m_echoChoice;
    // The device map first: a changed port number opens the device it maps to.
    if (!m_devices.isOverridden(c.port + 1))
        m_devices.setExplicitPath(c.port + 1, cboDevice->currentText());
    auto store = openAppSettings();
    // On failure the dialog stays open and this method writes neither the device map nor the
    // AutoReconnect flag to the settings.
    if (!PortPreferences::applyChoices(c, *store, m_port, m_state, m_prompts))
        return;
    m_devices.store(*store);
    // Stored as the text True or False under Properties/AutoReconnect, the same key
    // AdapterWatcher::autoReconnect is given the settings to read.
    store->setValue(QStringLiteral("Properties/AutoReconnect"),
                    chkAutoReconnect->isChecked() ? QStringLiteral("True") : QStringLiteral("False"));
    // Closing also deletes the dialog, because WA_DeleteOnClose is set.
    close();
}
