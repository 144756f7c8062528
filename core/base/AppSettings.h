/*
 * Opens the per-user INI settings store; each call returns a new QSettings object that the caller
 * owns.
 */
#pragma once
// Per-user settings: INI file $XDG_CONFIG_HOME/Quarvelin/DashEditor.ini.
#include <QSettings>
#include <memory>

inline std::unique_ptr<QSettings> openAppSettings()
{
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Quarvelin"),
                                       QStringLiteral("DashEditor"));
}
