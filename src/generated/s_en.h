/*
 * Gives the English text for every label that S declares. The class holds no data: lookupS keeps
 * one instance and hands it out as a const S&, and callers reach the texts through the virtual
 * methods. Each text is a QStringLiteral, laid out at compile time, so a call allocates nothing. A
 * text added to S as pure virtual must be added here too, or SEn can no longer be instantiated.
 */
#pragma once

#include "generated/s.h"

// The English catalogue.
class SEn final : public S
{
public:
    QString appTitle() const override { return QStringLiteral("Aumira One"); }
    QString email() const override { return QStringLiteral("Email"); }
    QString password() const override { return QStringLiteral("Password"); }
    QString client_code() const override { return QStringLiteral("Client Code"); }
    QString loginButton() const override { return QStringLiteral("Log In"); }
    QString passwordForgotten() const override { return QStringLiteral("Forgot Password?"); }
    QString phone() const override { return QStringLiteral("Phone"); }
    QString fax() const override { return QStringLiteral("Fax"); }
    QString webSite() const override { return QStringLiteral("Web Site"); }
    QString socialNetwork() const override { return QStringLiteral("Social Network"); }
    // One text for two lists, the communication kinds and the sexes, so a new wording has to suit
    // both.
    QString other() const override { return QStringLiteral("Other"); }
    QString female() const override { return QStringLiteral("Female"); }
    QString male() const override { return QStringLiteral("Male"); }
    QString normal() const override { return QStringLiteral("Normal"); }
    QString blocking() const override { return QStringLiteral("Blocking"); }
    QString critical() const override { return QStringLiteral("Critical"); }
    QString high() const override { return QStringLiteral("High"); }
    QString low() const override { return QStringLiteral("Low"); }
    QString open() const override { return QStringLiteral("Open"); }
    QString analyze() const override { return QStringLiteral("Analyze"); }
    QString readyForWork() const override { return QStringLiteral("Ready for Work"); }
    QString workInProgress() const override { return QStringLiteral("Work in Progress"); }
    QString readyForTest() const override { return QStringLiteral("Ready for Test"); }
    QString testInProgress() const override { return QStringLiteral("Test in Progress"); }
    // The general state, shown beside the narrower "Work in Progress" and "Test in Progress", so
    // the three have to stay distinct.
    QString inProgress() const override { return QStringLiteral("In Progress"); }
    QString resolved() const override { return QStringLiteral("Resolved"); }
    QString unresolved() const override { return QStringLiteral("Unresolved"); }
    QString toComplete() const override { return QStringLiteral("To Complete"); }
    // Names the state a case is in, hence the participle and not the command "Close".
    QString close() const override { return QStringLiteral("Closed"); }
};
