-- Saves over and over, printing each number once its save has returned true. The torture run
-- kills this game at random moments and checks that every printed save is in the store.
local n = prefs.get_int('counter', 0)
while true do
  n = n + 1
  prefs.set_int('counter', n)
  prefs.set_int('k' .. (n % 37), n)
  prefs.set_string('s' .. (n % 11), string.rep('x', n % 300) .. n)
  prefs.set_float('f', n + 0.5)
  if n % 13 == 0 then prefs.delete('k' .. ((n + 5) % 37)) end
  if not prefs.save() then error('save ' .. n .. ' failed') end
  print(n)
end
