// WebRTC obeys neither the content-security policy nor the request interceptor.
delete window.RTCPeerConnection;
delete window.webkitRTCPeerConnection;
