// Run before engine_browser_fetch_tests under Node: an HTTP server on 127.0.0.1 (a port of the
// system's choosing, in Module.mergewayAnswerPort once it listens) with the answers the tests ask
// for. Plain ES5: the toolchain's optimizer reads this file too.
(function() {
    var http = require("http");
    var server = http.createServer(function(request, response) {
        var path = request.url;
        if (path === "/ok") {
            response.writeHead(200, { "Content-Type": "text/plain" });
            response.end("hello");
        } else if (path === "/missing") {
            response.writeHead(404, { "Content-Type": "text/plain" });
            response.end("no such page");
        } else if (path === "/moved") {
            response.writeHead(302, { "Location": "/ok" });
            response.end();
        } else if (path === "/stream") {
            // No Content-Length: the limit has to be kept while the body arrives.
            response.writeHead(200, { "Content-Type": "application/octet-stream" });
            var sent = 0;
            var timer = setInterval(function() {
                if (sent >= 64 || response.destroyed) {
                    clearInterval(timer);
                    response.end();
                    return;
                }
                response.write(new Uint8Array(1024));
                sent += 1;
            }, 1);
        } else if (path === "/binary") {
            response.writeHead(200, { "Content-Type": "application/octet-stream" });
            var bytes = new Uint8Array(256);
            for (var i = 0; i < 256; ++i)
                bytes[i] = i;
            response.end(bytes);
        } else if (path === "/silent") {
            // Never answers; the client's time-out or cancellation ends the request.
        } else {
            response.writeHead(404);
            response.end();
        }
    });
    // A port that was free a moment ago and has no listener: a refused connection.
    var probe = http.createServer();
    probe.listen(0, "127.0.0.1", function() {
        var refused = probe.address().port;
        probe.close(function() {
            server.listen(0, "127.0.0.1", function() {
                Module.mergewayRefusedPort = refused;
                Module.mergewayAnswerPort = server.address().port;
            });
        });
    });
    // The server must not keep Node alive once the tests have ended.
    server.unref();
    Module.mergewayAnswerServer = server;
})();
