/*
 * Gives the Spanish text for every label that S declares, through the same stateless overrides as
 * the other catalogues. lookupS returns its single instance for the code "es". The accented
 * letters stand directly in the literals, so the file has to be saved and compiled as UTF-8, or
 * the labels come out garbled.
 */
#pragma once

#include "generated/s.h"

// The Spanish catalogue.
class SEs final : public S
{
public:
    QString appTitle() const override { return QStringLiteral("Aumira One"); }
    QString email() const override { return QStringLiteral("Correo"); }
    QString password() const override { return QStringLiteral("Contraseña"); }
    QString client_code() const override { return QStringLiteral("Código cliente"); }
    QString loginButton() const override { return QStringLiteral("Iniciar sesión"); }
    QString passwordForgotten() const override { return QStringLiteral("¿Olvidó su contraseña?"); }
    QString phone() const override { return QStringLiteral("Teléfono"); }
    QString fax() const override { return QStringLiteral("Fax"); }
    QString webSite() const override { return QStringLiteral("Sitio Web"); }
    QString socialNetwork() const override { return QStringLiteral("Red Social"); }
    // Used for a communication kind and for a sex alike; the masculine form serves both.
    QString other() const override { return QStringLiteral("Otro"); }
    QString female() const override { return QStringLiteral("Mujer"); }
    QString male() const override { return QStringLiteral("Hombre"); }
    QString normal() const override { return QStringLiteral("Normal"); }
    QString blocking() const override { return QStringLiteral("Bloqueante"); }
    // The priorities agree with the feminine "prioridad": "Crítica", "Alta", "Baja". A new
    // priority should follow the same gender.
    QString critical() const override { return QStringLiteral("Crítica"); }
    QString high() const override { return QStringLiteral("Alta"); }
    QString low() const override { return QStringLiteral("Baja"); }
    // The states take the masculine, as in "Abierto", "Resuelto" and "Cerrado", unlike the
    // priorities above.
    QString open() const override { return QStringLiteral("Abierto"); }
    QString analyze() const override { return QStringLiteral("Análisis"); }
    QString readyForWork() const override { return QStringLiteral("Listo para trabajar"); }
    QString workInProgress() const override { return QStringLiteral("Trabajo en curso"); }
    QString readyForTest() const override { return QStringLiteral("Listo para prueba"); }
    QString testInProgress() const override { return QStringLiteral("Prueba en curso"); }
    QString inProgress() const override { return QStringLiteral("En curso"); }
    QString resolved() const override { return QStringLiteral("Resuelto"); }
    QString unresolved() const override { return QStringLiteral("No resuelto"); }
    // An infinitive phrase, which needs no agreement in gender with the case.
    QString toComplete() const override { return QStringLiteral("Por completar"); }
    QString close() const override { return QStringLiteral("Cerrado"); }
};
