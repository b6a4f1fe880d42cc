#pragma once

#include "colours/backend_sfondo_linux.h"

// A desktop that keeps its background in a GSettings schema with the keys
// primary-color ("#rrggbb") and, where it has it, color-shading-type. Kept
// apart from the rest because GLib's headers clash with Qt's.
class TSfondoGSettings : public TBackendSfondo
{
public:
    explicit TSfondoGSettings(const char *schema) : FSchema(schema) {}

    // Nothing when the schema or its primary-color key is not installed.
    std::optional<TColor> LeggiColore() const override;

    // Writes primary-color and a solid shading, then waits for the settings
    // backend to commit them. A key that is not writable, or a write the
    // backend drops (dconf with no session bus), throws naming the schema
    // and the key.
    void ScriviColore(TColor rgb) const override;

private:
    const char *FSchema;
};
