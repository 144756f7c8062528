#include "ui/shell/PortDialog.h"
#include "core/base/AppSettings.h"
#include "core/port/PortPreferences.h"
#include "core/port/DeviceMap.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {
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
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);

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
    cboDevice->setEditable(true);
    cboDevice->setMinimumContentsLength(18);
    cboDevice->setToolTip(QStringLiteral("The device this Com number opens on this computer. Leave it empty to "
                                         "use the n-th detected device."));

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
    auto* top = new QHBoxLayout(this);
    top->addLayout(left);
    top->addLayout(right);

    // What the port holds now.
    const PortPreferences::Selection sel = PortPreferences::selectionFor(m_port, m_state.EchoEnabled);
    cboPort->setCurrentIndex(sel.port);
    cboSpeed->setCurrentIndex(sel.speed);
    cboParity->setCurrentIndex(sel.parity);
    cboDataBits->setCurrentIndex(sel.dataBits);
    cboStopBits->setCurrentIndex(sel.stopBits);
    if (sel.flow >= 0 && sel.flow < 4)
        optFlow[size_t(sel.flow)]->setChecked(true);
    m_flowChoice = sel.flow;
    optEcho[sel.echo ? 1 : 0]->setChecked(true);
    m_echoChoice = sel.echo;
    fillDevice();
    connect(cboPort, &QComboBox::currentIndexChanged, this, &PortDialog::fillDevice);

    adjustSize();
    if (QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

void PortDialog::fillDevice()
{
    const int com = cboPort->currentIndex() + 1;
    cboDevice->clear();
    cboDevice->addItems(DeviceMap::detectedDevices());
    cboDevice->setEditText(m_devices.explicitPath(com));
    cboDevice->lineEdit()->setPlaceholderText(m_devices.pathFor(com).isEmpty() ? QStringLiteral("(no device found)")
                                                                               : m_devices.pathFor(com));
}

void PortDialog::onOk()
{
    PortPreferences::Choices c;
    c.port = cboPort->currentIndex();
    c.speed = cboSpeed->currentIndex();
    c.parity = cboParity->currentIndex();
    c.dataBits = cboDataBits->currentIndex();
    c.stopBits = cboStopBits->currentIndex();
    c.flow = m_flowChoice;
    c.echo = m_echoChoice;
    // The device map first: a changed port number opens the device it maps to.
    m_devices.setExplicitPath(c.port + 1, cboDevice->currentText());
    auto store = openAppSettings();
    if (!PortPreferences::applyChoices(c, *store, m_port, m_state, m_prompts))
        return;
    m_devices.store(*store);
    close();
}
