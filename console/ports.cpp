// The VGA ports the programs reach directly. Input status 3DAh is modelled on a 70 Hz display:
// when the colour table changed since the last frame, reading the status waits for the next
// frame, so that every step of a fade is shown; bit 3 (vertical retrace) then reads 0.

#include "console/machine.h"

using console::EnterOperation;
using console::Machine;

uint8_t PortIn(uint16_t port) {
    Machine& m = EnterOperation();
    switch (port) {
        case 0x3C6:
            return m.dac.mask;
        case 0x3C7:
            return m.dac.reading ? 3 : 0;
        case 0x3C8:
            return m.dac.write_index;
        case 0x3C9:
            return m.dac.ReadData();
        case 0x3DA:
            if (m.dac.changed) m.WaitFrame();
            return 0;
    }
    return 0xFF;  // nothing answers on other ports
}

void PortOut(uint16_t port, uint8_t value) {
    Machine& m = EnterOperation();
    switch (port) {
        case 0x3C6:
            m.dac.mask = value;
            break;
        case 0x3C7:
            m.dac.SetReadIndex(value);
            break;
        case 0x3C8:
            m.dac.SetWriteIndex(value);
            break;
        case 0x3C9:
            m.dac.WriteData(value);
            break;
    }
}
