/*
 * Gives the French text for every label that S declares, through the same stateless overrides as
 * the other catalogues. lookupS returns its single instance for the code "fr". The accented
 * letters stand directly in the literals, so the file has to be saved and compiled as UTF-8, or
 * the labels come out garbled.
 */
#pragma once

#include "generated/s.h"

// The French catalogue.
class SFr final : public S
{
public:
    QString appTitle() const override { return QStringLiteral("Aumira One"); }
    QString email() const override { return QStringLiteral("Courriel"); }
    QString password() const override { return QStringLiteral("Mot de passe"); }
    QString client_code() const override { return QStringLiteral("Code client"); }
    QString loginButton() const override { return QStringLiteral("Se Connecter"); }
    QString passwordForgotten() const override { return QStringLiteral("Mot de passe oublié?"); }
    QString phone() const override { return QStringLiteral("Téléphone"); }
    QString fax() const override { return QStringLiteral("Fax"); }
    QString webSite() const override { return QStringLiteral("Site Web"); }
    QString socialNetwork() const override { return QStringLiteral("Réseau Social"); }
    // Shown for a communication kind and for a sex alike; "Autre" has one form for both genders.
    QString other() const override { return QStringLiteral("Autre"); }
    QString female() const override { return QStringLiteral("Femme"); }
    QString male() const override { return QStringLiteral("Homme"); }
    // The priorities agree with the feminine "priorité": "Normale", "Haute", "Basse". A new
    // priority should follow the same gender.
    QString normal() const override { return QStringLiteral("Normale"); }
    QString blocking() const override { return QStringLiteral("Bloquante"); }
    QString critical() const override { return QStringLiteral("Critique"); }
    QString high() const override { return QStringLiteral("Haute"); }
    QString low() const override { return QStringLiteral("Basse"); }
    // The states take the masculine, as in "Ouvert", "Résolu" and "Fermé", unlike the priorities
    // above.
    QString open() const override { return QStringLiteral("Ouvert"); }
    QString analyze() const override { return QStringLiteral("Analyse"); }
    QString readyForWork() const override { return QStringLiteral("Prêt à travailler"); }
    QString workInProgress() const override { return QStringLiteral("Travail en cours"); }
    QString readyForTest() const override { return QStringLiteral("Prêt pour test"); }
    QString testInProgress() const override { return QStringLiteral("Test en cours"); }
    QString inProgress() const override { return QStringLiteral("En cours"); }
    QString resolved() const override { return QStringLiteral("Résolu"); }
    QString unresolved() const override { return QStringLiteral("Non résolu"); }
    QString toComplete() const override { return QStringLiteral("À compléter"); }
    QString close() const override { return QStringLiteral("Fermé"); }
};
