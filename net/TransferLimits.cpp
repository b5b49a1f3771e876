/*
 * Turns the [NET_SETTING] values into libcurl options. configured() copies the four limits from
 * the current configuration, and applyTransferLimits sets them on an easy handle before that
 * handle's transfer runs.
 */
#include "net/TransferLimits.h"

TransferLimits TransferLimits::configured()
{
    const TerminalConfig& c = Config();
    return TransferLimits{c.ConnectTimeout, c.TransferTimeout, c.LowSpeedLimit, c.LowSpeedTime};
}

void applyTransferLimits(CURL* easy, const TransferLimits& limits)
{
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, long(limits.connectSeconds));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT, long(limits.transferSeconds));
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, long(limits.lowSpeedBytes));
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, long(limits.lowSpeedSeconds));
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
}
