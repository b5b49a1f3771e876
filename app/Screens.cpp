#include "app/Screens.h"

void registerScreens()
{
}
