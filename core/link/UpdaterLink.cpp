#include "core/link/UpdaterLink.h"

#include "core/config/FlashText.h"

void UpdaterLink::blockAddressSetup(std::uint8_t page)
{
    for (std::uint8_t b : {std::uint8_t(0xFA), page, std::uint8_t(0x00), std::uint8_t(0x1F), std::uint8_t(0x20)})
        eepromCMD(b);
}

BlockResult UpdaterLink::readFLASH_ECU_msComm(std::uint8_t cmd, int block)
{
    BlockReadReport what;
    what.target = ReadTarget::Flash;
    what.cmd = cmd;
    what.flashBlock = block;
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
