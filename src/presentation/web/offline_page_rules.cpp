/*
 * Holds the script that replaces a window's peer connection interfaces with undefined, and hands
 * it out as text. The script seals its own window first. It then wraps a list of DOM methods and
 * setters through which a page can insert a frame, so that the windows of the document's child
 * frames are sealed before the call returns. An observer does the same for frames that come with
 * the markup, and the frame elements' getters seal the window they are about to hand over.
 */
#include "presentation/web/offline_page_rules.h"

namespace {
// The sealed names can be neither written nor reconfigured, so a later assignment or
// defineProperty does not bring them back. Sealing a window twice changes nothing, which lets
// sealFrames() go over every child frame each time. The try blocks stand inside the loops, so one
// failure, such as a frame of another origin, does not keep the remaining names or frames from
// their turn. Each wrapper calls the original with the caller's own object and, for methods,
// returns its result, so page code gets the answers it expects. A type or member that the engine
// lacks is skipped.
const char blocker[] = R"JS(
(function () {
    var names = ['RTCPeerConnection', 'webkitRTCPeerConnection', 'RTCDataChannel',
        'RTCIceCandidate', 'RTCSessionDescription', 'RTCRtpSender', 'RTCRtpReceiver',
        'RTCRtpTransceiver', 'RTCIceTransport', 'RTCDtlsTransport', 'RTCSctpTransport',
        'RTCCertificate'];
    function seal(target) {
        if (!target)
            return;
        names.forEach(function (name) {
            try {
                Object.defineProperty(target, name,
                    { value: undefined, writable: false, configurable: false });
            } catch (e) { }
        });
    }
    // A frame made by the page starts with a document of its own, which no script installed
    // in the engine reaches before the page does: its window is sealed as the page reaches it.
    function sealOnAccess(type, property, windowOf) {
        var prototype = window[type] && window[type].prototype;
        var original = prototype && Object.getOwnPropertyDescriptor(prototype, property);
        if (!original || !original.get)
            return;
        Object.defineProperty(prototype, property, {
            configurable: false,
            enumerable: original.enumerable,
            get: function () {
                var value = original.get.call(this);
                try { seal(windowOf(value)); } catch (e) { }
                return value;
            }
        });
    }
    function sealFrames() {
        for (var i = 0; i < window.length; ++i) {
            try { seal(window[i]); } catch (e) { }
        }
    }
    // Whatever puts a frame in the document seals the frames' windows before the page goes on.
    function sealAfter(type, method) {
        var prototype = window[type] && window[type].prototype;
        var original = prototype && prototype[method];
        if (typeof original !== 'function')
            return;
        Object.defineProperty(prototype, method, {
            configurable: false, writable: false,
            value: function () {
                var result = original.apply(this, arguments);
                sealFrames();
                return result;
            }
        });
    }
    function sealAfterSetting(type, property) {
        var prototype = window[type] && window[type].prototype;
        var original = prototype && Object.getOwnPropertyDescriptor(prototype, property);
        if (!original || !original.set)
            return;
        Object.defineProperty(prototype, property, {
            configurable: false, enumerable: original.enumerable, get: original.get,
            set: function (value) { original.set.call(this, value); sealFrames(); }
        });
    }
    seal(window);
    ['appendChild', 'insertBefore', 'replaceChild'].forEach(function (m) { sealAfter('Node', m); });
    ['append', 'prepend', 'before', 'after', 'replaceWith', 'replaceChildren',
        'insertAdjacentElement', 'insertAdjacentHTML'].forEach(function (m) { sealAfter('Element', m); });
    ['append', 'prepend', 'replaceChildren', 'write', 'writeln'].forEach(function (m) { sealAfter('Document', m); });
    sealAfter('Range', 'insertNode');
    sealAfterSetting('Element', 'innerHTML');
    sealAfterSetting('Element', 'outerHTML');
    // Frames in the markup: the parser delivers these records before it runs the next script.
    new MutationObserver(sealFrames).observe(document, { childList: true, subtree: true });
    ['HTMLIFrameElement', 'HTMLFrameElement', 'HTMLObjectElement'].forEach(function (type) {
        sealOnAccess(type, 'contentWindow', function (w) { return w; });
        sealOnAccess(type, 'contentDocument', function (d) { return d && d.defaultView; });
    });
})();
)JS";
} // namespace

namespace OfflinePageRules {

QString peerConnectionBlocker()
{
    // One byte is read as one character, so the script has to stay in ASCII: an accented letter
    // saved as UTF-8 would come out as two characters.
    return QString::fromLatin1(blocker);
}

} // namespace OfflinePageRules
