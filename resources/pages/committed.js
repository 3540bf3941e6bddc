// The engine has no signal for a new document taking the old one's place. Its empty error page is none.
if (location.protocol !== "chrome-error:") lumvanePost({ committed: true });
