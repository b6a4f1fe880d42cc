#pragma once

#include "colours/colore.h"

#include <optional>

// One desktop's own setting for the background colour of later logons.
// Each desktop has its backend file; sfondo_desktop_linux.cpp lists them.
class TBackendSfondo
{
public:
    // The stored colour; nothing when this desktop's settings are not on
    // this machine. A stored text that is not a colour reads as black.
    virtual std::optional<TColor> LeggiColore() const = 0;

    // Stores the (resolved) colour as a solid background. Does nothing when
    // the desktop's settings are not on this machine; throws
    // std::runtime_error when they refuse the write or do not keep it.
    virtual void ScriviColore(TColor rgb) const = 0;

protected:
    ~TBackendSfondo() = default;
};

const TBackendSfondo &SfondoGnome();
const TBackendSfondo &SfondoCinnamon();
const TBackendSfondo &SfondoMate();
const TBackendSfondo &SfondoXfce();
