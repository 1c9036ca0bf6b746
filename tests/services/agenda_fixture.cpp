#include "agenda_fixture.h"

AgendaFixture::AgendaFixture()
{
    // What building the fixture showed is not the case's.
    toasts().clear();
    signIn();
}
