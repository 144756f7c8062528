/*
 * Builds the updater's requests on the shared programming link. The address setup is five
 * single-byte echoed commands sent in a fixed order. Both block reads fill a BlockReadReport and
 * pass it to exchangeBlock, along with the number of data bytes the reply carries.
 */
#include "core/link/UpdaterLink.h"

#include "core/config/FlashText.h"
#include "core/link/LinkBytes.h"

void UpdaterLink::blockAddressSetup(std::uint8_t page)
{
    // Each byte goes through eepromCMD in turn. Its echo result is not passed back to the caller.
    for (std::uint8_t b : {LinkBytes::AddressSetup, page, LinkBytes::AddressSetupTail[0],
                           LinkBytes::AddressSetupTail[1], LinkBytes::AddressSetupTail[2]})
        eepromCMD(b);
}

BlockResult UpdaterLink::readFLASH_ECU_msComm(std::uint8_t cmd, int block)
{
    BlockReadReport what;
    what.target = ReadTarget::Flash;
    what.cmd = cmd;
    what.flashBlock = block;
    // The reply holds FlashText::BlockSize data bytes, then the checksum and the command byte.
    return exchangeBlock(what, FlashText::BlockSize);
}

BlockResult UpdaterLink::readMapBlock(std::uint8_t cmd, const ByteText& start, const ByteText& end)
{
    BlockReadReport what;
    what.target = ReadTarget::Map;
    what.cmd = cmd;
    what.start = start;
    what.end = end;
    return exchangeBlock(what, 256);
}
