-- Runs once, when the renderer has started: a game adds its own set-up
-- scripts beside this one.
Print("Script host ready: " .. _VERSION)
